#!/usr/bin/env bash
# The real program starts in an 80x25 terminal, shows its first screen, and
# Ctrl-C leaves the terminal exactly as it was.
source "$(dirname "$0")/lib.sh"
start_game "$1"
wait_for "Player's Name:" 10
keys C-c
wait_exit
[ "$RC" = 130 ] || fail "exit status $RC after Ctrl-C"
check_restored
echo "PASS"
