#!/usr/bin/env bash
# CMake takes an ncurses with wide characters under its plain name, as macOS
# and the BSDs install it (one library, terminfo inside, named ncurses), and
# refuses one without them. Both are made here from the system's libraries,
# with the system's own curses hidden from CMake.
source "$(dirname "$0")/lib.sh"
SRC=$(cd "$(dirname "$0")/../.." && pwd)
lib=/usr/lib/$(gcc -print-multiarch)
prefix="$WORK/prefix"
mkdir -p "$prefix/lib" "$prefix/include"
cp /usr/include/curses.h /usr/include/ncurses_dll.h /usr/include/unctrl.h /usr/include/term.h "$prefix/include/"
hidden="$lib;/usr/include;/lib/$(gcc -print-multiarch);/usr/lib;/usr/include/ncursesw"

configure() {
  rm -rf "$WORK/build"
  cmake -S "$SRC" -B "$WORK/build" -DBUILD_TESTING=OFF -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_IGNORE_PATH="$hidden" \
    -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON >"$WORK/configure.log" 2>&1
}

echo "INPUT($lib/libncursesw.so.6 $lib/libtinfo.so.6)" >"$prefix/lib/libncurses.so"
configure || { cat "$WORK/configure.log"; fail "a wide ncurses named ncurses was refused"; }
grep -q "Found Curses: $prefix/lib/libncurses.so" "$WORK/configure.log" || fail "CMake did not take the ncurses given"
cmake --build "$WORK/build" -j 2 --target blackjack >"$WORK/build.log" 2>&1 || { tail -n 20 "$WORK/build.log"; fail "building"; }
ldd "$WORK/build/blackjack" | grep -q libncursesw || fail "the program does not use the wide library"

echo "INPUT($lib/libncurses.so.6 $lib/libtinfo.so.6)" >"$prefix/lib/libncurses.so"
! configure || fail "an ncurses without wide characters was taken"
grep -q "has no wide-character support" "$WORK/configure.log" || { cat "$WORK/configure.log"; fail "no reason given"; }
echo "PASS"
