#!/usr/bin/env bash
# The real program starts in an 80x25 terminal, shows its first screen, and
# Ctrl-C leaves the terminal exactly as it was.
source "$(dirname "$0")/lib.sh"
start_game "$1"
first_screen_then_ctrl_c
echo "PASS"
