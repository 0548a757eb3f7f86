#!/usr/bin/env bash
# The release tarball: every tracked file under blackjack-VERSION/, owned by
# root with modes 644 or 755 and the commit's time; the same bytes from two
# runs, and from its own unpacked files; a SHA256SUMS that checks; and the
# game built from the unpacked files where there is no git; and a refusal,
# in one line, to guess at a git work tree's files without git.
source "$(dirname "$0")/checks.sh"
version=$(sed -n 's/^project(blackjack VERSION \([0-9.]*\) .*/\1/p' "$SRC/CMakeLists.txt")
name="blackjack-$version"

tarball=$(bash "$SRC/scripts/dist.sh" "$WORK/one" 2>/dev/null)
bash "$SRC/scripts/dist.sh" "$WORK/two" >/dev/null 2>&1
check "it is named for the version: $name.tar.gz" '[ "$tarball" = "$WORK/one/$name.tar.gz" ]'
check "two runs give the same bytes" 'cmp -s "$tarball" "$WORK/two/$name.tar.gz"'
check "SHA256SUMS checks it" '(cd "$WORK/one" && sha256sum --quiet -c SHA256SUMS)'
check "gzip holds no name or time of its own" '[ "$(od -An -tx1 -j4 -N4 "$tarball" | tr -d " ")" = 00000000 ]'

tar -tzvf "$tarball" --numeric-owner --full-time >"$WORK/listing"
check "every entry is root's, 644 or 755" '! grep -qvE "^-rw[-x]r-[-x]r-[-x] 0/0 " "$WORK/listing"'
check "every path is under $name/" '! awk "{print \$6}" "$WORK/listing" | grep -v "^$name/"'
if git -C "$SRC" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$SRC" && git ls-files | while IFS= read -r f; do [ -e "$f" ] && echo "$name/$f"; done | LC_ALL=C sort) >"$WORK/tracked"
  tar -tzf "$tarball" >"$WORK/held"
  check "it holds every tracked file, in order, and nothing else" 'cmp -s "$WORK/tracked" "$WORK/held"'
  stamp=$(TZ=UTC date -d "@$(git -C "$SRC" log -1 --format=%ct)" "+%F %T")
  check "every file has the commit's time" '! TZ=UTC tar -tzvf "$tarball" --full-time | grep -vF " $stamp "'
else
  echo "SKIP the tracked files: no git here"
fi

# Unpacked where git cannot be run: the game builds and tells its version,
# and the tarball made again from these files is the same.
mkdir -p "$WORK/unpacked" "$WORK/bin"
tar -C "$WORK/unpacked" -xzf "$tarball"
printf '#!/bin/sh\necho "git: not installed" >&2\nexit 127\n' >"$WORK/bin/git"
chmod +x "$WORK/bin/git"
export PATH="$WORK/bin:$PATH"
check "the unpacked files give the same tarball" \
  'again=$(bash "$WORK/unpacked/$name/scripts/dist.sh" "$WORK/again" 2>/dev/null) && cmp -s "$tarball" "$again"'
# A git work tree on a machine without git: one line, and no tarball.
cp -a "$WORK/unpacked/$name" "$WORK/clone"
mkdir "$WORK/clone/.git"
touch "$WORK/clone/.env"
refusal=$(bash "$WORK/clone/scripts/dist.sh" "$WORK/refused" 2>&1) && refused=0 || refused=$?
check "in a git work tree without git, it refuses with one line" \
  '[ "$refused" != 0 ] && [ "$(printf "%s\n" "$refusal" | wc -l)" = 1 ] && [[ "$refusal" == *"git is not installed"* ]] ||
   { echo "  status $refused: $refusal"; false; }'
check "and writes no tarball" '[ ! -e "$WORK/refused/$name.tar.gz" ]'
cmake -S "$WORK/unpacked/$name" -B "$WORK/build" -DBUILD_TESTING=OFF >"$WORK/build.log" 2>&1 &&
  cmake --build "$WORK/build" -j 4 --target blackjack >>"$WORK/build.log" 2>&1 || tail -n 20 "$WORK/build.log"
check "the game builds from it without git and says $version" \
  '[ "$("$WORK/build/blackjack" --version | head -n 1)" = "blackjack $version" ]'
finish
