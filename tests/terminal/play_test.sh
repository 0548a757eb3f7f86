#!/usr/bin/env bash
# Whole games of the real program in tmux, with the keyboard and the mouse.
exec python3 "$(dirname "$0")/play_test.py" "$1"
