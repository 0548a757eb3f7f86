#!/usr/bin/env bash
# A terminal smaller than the table gets a message naming both sizes; after a
# resize the game goes on where it was.
source "$(dirname "$0")/lib.sh"
start_game "$1" 70 20
wait_for "at least 80 columns by 25 rows; this one is 70 by 20" 10
T resize-window -t game -x 80 -y 25
wait_for "Player's Name:" 10
keys C-c
wait_exit
check_restored
echo "PASS"
