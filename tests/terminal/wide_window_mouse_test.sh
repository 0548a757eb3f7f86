#!/usr/bin/env bash
# X10 mouse reports in a window too wide for their numbers, on the real program in tmux.
exec python3 "$(dirname "$0")/wide_window_mouse_test.py" "$1"
