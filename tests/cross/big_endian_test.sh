#!/usr/bin/env bash
# The unit tests on a big-endian machine: cross-built for s390x with Debian's
# cross compiler, linked static, and run under qemu-user by ctest. The
# terminal and browser tests stay with the machine's own build. The last line
# is ctest's summary.
#
# Usage: tests/cross/big_endian_test.sh [BUILD-FOLDER]   (default build-s390x)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/../.." && pwd)
out=$(realpath -m "${1:-$SRC/build-s390x}")
root=$out/root
jobs=$(nproc 2>/dev/null || echo 2)

bash "$SRC/scripts/install-big-endian-deps.sh" "$root"
cross=(-DCMAKE_TOOLCHAIN_FILE="$SRC/cmake/s390x.cmake" -DBLACKJACK_S390X_ROOT="$root")
# GoogleTest from the sources Debian ships, built once into the root.
if [ ! -f "$root/usr/lib/s390x-linux-gnu/libgtest.a" ]; then
  echo "Building GoogleTest for s390x..."
  cmake -S /usr/src/googletest -B "$out/googletest" "${cross[@]}" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
    -DCMAKE_INSTALL_PREFIX="$root/usr" -DCMAKE_INSTALL_LIBDIR=lib/s390x-linux-gnu >/dev/null
  cmake --build "$out/googletest" -j "$jobs" >/dev/null
  cmake --install "$out/googletest" >/dev/null
fi
# Debian's wide ncurses keeps its terminfo functions in libtinfo, which
# CMake's search for curses only looks for under the wide name.
cmake -S "$SRC" -B "$out/game" "${cross[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCURSES_EXTRA_LIBRARY="$root/usr/lib/s390x-linux-gnu/libtinfo.a" >/dev/null
cmake --build "$out/game" -j "$jobs" --target blackjack_tests
cd "$out/game"
# The summary is held back to be the last line, after the lists of tests
# that failed or did not run; the time ctest took is left out.
ctest --output-on-failure -j "$jobs" -E '^(terminal|web)\.' </dev/null |
  awk '/^Total Test time/ {next}
       /tests passed, [0-9]+ tests? failed out of/ {summary = $0; next}
       /^$/ {blank++; next}
       {for (; blank > 0; blank--) print ""; print}
       END {if (summary != "") print "\n" summary}'
