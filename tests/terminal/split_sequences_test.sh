#!/usr/bin/env bash
# Sequences split by a slow link or coming a byte at a time through a relay,
# and st's Ctrl+Delete, on the real program in tmux.
exec python3 "$(dirname "$0")/split_sequences_test.py" "$1"
