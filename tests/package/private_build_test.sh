#!/usr/bin/env bash
# The source package as another builder meets it: unpacked from its .dsc, it
# holds every file of the release tarball, and `make deb` runs again from it
# in a folder that only root may enter, on a system whose /tmp the user
# nobody may not write, with DEB_BUILD_OPTIONS=nocheck: the package builds
# without running the tests, and lintian (run as nobody) has nothing to
# report, with no test built or run. That the native build of make deb
# built and ran the unit tests is checked in its log.
#
# Usage: tests/package/private_build_test.sh [PACKAGE-FOLDER]   (as root, after make deb)
source "$(dirname "$0")/checks.sh"
out=$(realpath -m "${1:-$SRC/build-deb}")
[ "$(id -u)" = 0 ] || { echo "FAIL needs root (a private /tmp in a mount namespace)"; exit 1; }
dsc=$(ls "$out"/blackjack_*.dsc 2>/dev/null) || { echo "FAIL no source package in $out (make deb)"; exit 1; }
orig=$(ls "$out"/blackjack_*.orig.tar.gz)

# A folder only root may enter, away from the /tmp that is replaced below.
private=$(mktemp -d -p /var/tmp)
trap 'rm -rf "$WORK" "$private"' EXIT
chmod 700 "$private"
dpkg-source -x "$dsc" "$private/src" >/dev/null 2>&1
# .pc/ is what dpkg-source keeps of the (no) patches it applied.
(cd "$private/src" && find . -path ./.pc -prune -o -type f -printf '%P\n' | LC_ALL=C sort) >"$WORK/unpacked"
tar -tzf "$orig" | sed 's,^[^/]*/,,' | grep -v '/$' | LC_ALL=C sort >"$WORK/released"
check "the source package holds every file of the release tarball" 'cmp -s "$WORK/released" "$WORK/unpacked"'

# The native build of make deb ran the unit tests with dh_auto_test, after
# building them (the cross build's are cross_build_test.sh's).
check "the native build built the unit tests and ran them with dh_auto_test" \
  'grep -q "Linking CXX executable blackjack_tests" "$out/build.log" && grep -q "^dh_auto_test" "$out/build.log" &&
   grep -qE "^100% tests passed, 0 tests failed out of [1-9]" "$out/build.log"'
check "no build folder named in the rules" '! grep -q "obj-" "$private/src/debian/rules"'
check "GoogleTest is needed only with the tests" 'grep -qE "libgtest-dev <!nocheck>" "$private/src/debian/control"'

# make deb from there: /tmp readable but not writable by nobody.
unshare -m bash -c '
  mount -t tmpfs -o mode=755 tmpfs /tmp
  cd "$1/src" && env -u TMPDIR DEB_BUILD_OPTIONS=nocheck make deb DEB_BUILD="$1/out"
' _ "$private" >"$WORK/deb.log" 2>&1 || true
check "make deb builds it from a folder nobody may enter, with a /tmp nobody may not write" \
  'grep -q "^Package: .*\.deb$" "$WORK/deb.log" || { tail -n 20 "$WORK/deb.log"; false; }'
check "lintian ran there and has nothing to report" 'grep -qx "lintian: nothing to report" "$WORK/deb.log"'
check "nocheck: no test ran" '[ -f "$private/out/build.log" ] && ! grep -qE "tests passed|Test +#" "$private/out/build.log"'
check "nocheck: no test was built" '[ -f "$private/out/build.log" ] && ! grep -q "blackjack_tests" "$private/out/build.log"'
finish
