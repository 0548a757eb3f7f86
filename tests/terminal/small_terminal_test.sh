#!/usr/bin/env bash
# A terminal smaller than the table gets a message naming both sizes and the
# way out; keys typed there are dropped, and after a resize the game goes on
# where it was.
source "$(dirname "$0")/lib.sh"
start_game "$1" 70 20
wait_for "needs a terminal of at least 80x25." 10
wait_for "This one is 70x20: please make it larger." 2
wait_for "Press Q to leave the game." 2
keys -l "abc"
sleep 0.5
T resize-window -t game -x 80 -y 25
wait_for "Player's Name:" 10
keys -l "d"
wait_for "Player's Name: d_" 5
keys C-c
wait_exit
check_restored
echo "PASS"
