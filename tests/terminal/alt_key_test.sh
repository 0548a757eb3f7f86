#!/usr/bin/env bash
# Alt and a letter from a pseudo-terminal, as xterm sends it.
exec python3 "$(dirname "$0")/alt_key_test.py" "$1"
