#!/usr/bin/env bash
# The quick start on a bare Debian, a throwaway minimal one of the release
# this machine runs (tests/package/minimal_root.sh): the README's line that
# gets make and git, then `make test` as a user who is not root, which is to
# name every missing package, the browser edition's too, in one line; then,
# as root, what install-deps.sh installs is all that the build and every test
# but the browser's need: the unit, terminal and package tests pass there.
# (The browser edition's tools are too large to install here each run.)
#
# Usage: tests/package/bare_test.sh   (as root)
source "$(dirname "$0")/checks.sh"
source "$SRC/tests/package/minimal_root.sh"
trap 'remove_root; rm -rf "$WORK"' EXIT
[ "$(id -u)" = 0 ] || { echo "FAIL needs root (debootstrap and chroot)"; exit 1; }
source "$SRC/scripts/apt_install.sh"
command -v debootstrap >/dev/null || install_missing debootstrap
new_root || { echo "FAIL no minimal $codename"; exit 1; }

# The sources as a clone has them, the user nobody's.
mkdir "$ROOT/src"
(cd "$SRC" && git ls-files -z | while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done |
  xargs -0 cp --parents -t "$ROOT/src")
chown -R 65534:65534 "$ROOT/src"

line=$(awk '/^## Quick start/ {on = 1} on && /^apt-get / {sub(/ +#.*/, ""); print; exit}' "$SRC/README.md")
check "the README's quick start first gets make and git: $line" '[[ "$line" == *make* && "$line" == *git* ]]'
in_root sh -c "$line" >"$WORK/line.log" 2>&1 || tail -n 20 "$WORK/line.log"
check "with it, a bare Debian has make and git" 'in_root sh -c "command -v make && command -v git" >/dev/null'

as_nobody() { chroot --userspec=65534:65534 "$ROOT" env -i PATH=/usr/bin:/bin HOME=/tmp LANG=C.UTF-8 "$@"; }
as_nobody make -C /src test >"$WORK/nobody.log" 2>&1 && status=0 || status=$?
missing=$(grep "^Missing packages: " "$WORK/nobody.log" || true)
check "make test as nobody stops, naming the missing packages in one line" \
  '[ "$status" != 0 ] && [ "$(grep -c "^Missing packages: " "$WORK/nobody.log")" = 1 ] || { cat "$WORK/nobody.log"; false; }'
for package in cmake g++ libncurses-dev libgtest-dev tmux man-db procps strace emscripten chromium firefox-esr; do
  check "the line names $package" '[[ " ${missing#Missing packages: } " == *" $package "* ]]'
done

# As root, the native packages, then the build and every test but the browser's.
in_root bash /src/scripts/install-deps.sh >"$WORK/deps.log" 2>&1 || tail -n 20 "$WORK/deps.log"
in_root sh -c 'cd /src && cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo && cmake --build build -j 4' \
  >"$WORK/build.log" 2>&1 || tail -n 20 "$WORK/build.log"
in_root sh -c 'cd /src/build && ctest --output-on-failure -j 4 -E "^web\."' </dev/null >"$WORK/ctest.log" 2>&1 || true
check "there, every test but the browser's passes: $(grep -E "tests passed" "$WORK/ctest.log")" \
  'grep -q "100% tests passed" "$WORK/ctest.log" || { grep -E "^ *[0-9]+ - |Failed|FAIL|Error" "$WORK/ctest.log" | head -n 40; false; }'
finish
