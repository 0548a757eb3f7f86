#!/usr/bin/env bash
# The fully static build loads no shared library, not even the C library,
# and plays: its first screen, then Ctrl-C leaves the terminal as it was.
source "$(dirname "$0")/lib.sh"
SRC=$(cd "$(dirname "$0")/../.." && pwd)
cmake -S "$SRC" -B "$WORK/build" -DBUILD_TESTING=OFF -DBLACKJACK_STATIC=ON >"$WORK/configure.log" 2>&1 ||
  { cat "$WORK/configure.log"; fail "configuring the static build"; }
cmake --build "$WORK/build" -j 2 --target blackjack >"$WORK/build.log" 2>&1 || { tail -n 20 "$WORK/build.log"; fail "building"; }
program="$WORK/build/blackjack"
readelf -l "$program" | grep -q "INTERP" && fail "the program asks for the dynamic loader"
readelf -d "$program" | grep -q "NEEDED" && fail "the program needs shared libraries: $(readelf -d "$program" | grep NEEDED)"
start_game "$program"
first_screen_then_ctrl_c
echo "PASS"
