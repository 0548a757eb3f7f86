#!/usr/bin/env bash
# The fully static build loads no shared library, not even the C library,
# installs the C library's copyright and licence (the LGPL) beside the
# game's, and plays: its first screen, then Ctrl-C leaves the terminal as it
# was.
source "$(dirname "$0")/lib.sh"
SRC=$(cd "$(dirname "$0")/../.." && pwd)
cmake -S "$SRC" -B "$WORK/build" -DBUILD_TESTING=OFF -DBLACKJACK_STATIC=ON >"$WORK/configure.log" 2>&1 ||
  { cat "$WORK/configure.log"; fail "configuring the static build"; }
cmake --build "$WORK/build" -j 2 --target blackjack >"$WORK/build.log" 2>&1 || { tail -n 20 "$WORK/build.log"; fail "building"; }
program="$WORK/build/blackjack"
readelf -l "$program" | grep -q "INTERP" && fail "the program asks for the dynamic loader"
readelf -d "$program" | grep -q "NEEDED" && fail "the program needs shared libraries: $(readelf -d "$program" | grep NEEDED)"
DESTDIR="$WORK/root" cmake --install "$WORK/build" --prefix /usr >"$WORK/install.log" 2>&1 ||
  { cat "$WORK/install.log"; fail "installing"; }
docs="$WORK/root/usr/share/doc/blackjack"
[ -f "$docs/LICENSE" ] || fail "the game's licence is not installed"
grep -q "GNU C Library" "$docs/glibc-copyright" 2>/dev/null || fail "no glibc-copyright beside the game's licence"
grep -q "GNU LESSER GENERAL PUBLIC LICENSE" "$docs/LGPL-2.1" 2>/dev/null && grep -q "Version 2.1" "$docs/LGPL-2.1" ||
  fail "no LGPL-2.1 beside the game's licence"
start_game "$program"
first_screen_then_ctrl_c
echo "PASS"
