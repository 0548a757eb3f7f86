#!/usr/bin/env bash
# A window smaller than the table is asked once to grow, and given its own
# size back at the end, at Ctrl-Z and when nobody reads the terminal; inside
# tmux or screen, or when large enough, nothing is asked.
exec python3 "$(dirname "$0")/window_size_test.py" "$1"
