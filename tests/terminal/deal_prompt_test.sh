#!/usr/bin/env bash
# A key typed the moment the deal prompt shows, with the mouse on, on the real program in tmux.
exec python3 "$(dirname "$0")/deal_prompt_test.py" "$1"
