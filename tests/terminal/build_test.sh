#!/usr/bin/env bash
# Playing needs only a compiler, CMake and ncursesw: a build configured
# without GoogleTest and Google Benchmark, `make play` building the game
# alone, Ctrl-C leaving it without an error line from make, and
# `cmake --install` putting the program, its manual page and its notices
# in place.
source "$(dirname "$0")/lib.sh"
SRC=$(cd "$(dirname "$0")/../.." && pwd)
OWN="$WORK/build"
cmake -S "$SRC" -B "$OWN" -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$WORK/configure.log" 2>&1 ||
  { cat "$WORK/configure.log"; fail "configuring without the test libraries"; }
start_game "make -C $SRC play BUILD=$OWN JOBS=2"
for ((i = 0; i < 3000; i++)); do
  screen_text | grep -qF "Player's Name:" && break
  [ -s "$WORK/rc" ] && fail "make play ended before the game started"
  sleep 0.1
done
[ -x "$OWN/blackjack" ] || fail "no game built"
[ ! -e "$OWN/blackjack_tests" ] || fail "make play built the test binary"
keys C-c
wait_exit
[ "$RC" = 0 ] || fail "make's exit status $RC after Ctrl-C"
screen_text | grep -q 'make: \*\*\*' && fail "make printed an error line"
cmp -s "$WORK/before" "$WORK/after" || fail "terminal settings changed"
# The build's output scrolled the marker away: make's own lines come back.
screen_text | grep -qF "Built target blackjack" || fail "the user's screen did not come back"
cmake --install "$OWN" --prefix "$WORK/prefix" >/dev/null || fail "cmake --install"
[ -x "$WORK/prefix/games/blackjack" ] || fail "the program is not installed"
[ -f "$WORK/prefix/share/man/man6/blackjack.6" ] || fail "the manual page is not installed"
cmp -s "$SRC/LICENSE" "$WORK/prefix/share/doc/blackjack/LICENSE" || fail "the licence is not installed"
# A program with ncurses built in carries ncurses' notice; one that loads it does not.
if ldd "$WORK/prefix/games/blackjack" | grep -q ncurses; then
  [ ! -e "$WORK/prefix/share/doc/blackjack/ncurses-copyright" ] || fail "ncurses' notice beside a shared ncurses"
else
  grep -q "Free Software Foundation" "$WORK/prefix/share/doc/blackjack/ncurses-copyright" ||
    fail "ncurses is built in but its notice is not installed"
fi
echo "PASS"
