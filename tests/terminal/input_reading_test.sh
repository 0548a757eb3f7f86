#!/usr/bin/env bash
# Bytes from a pseudo-terminal as it delivers them, and what a key costs.
exec python3 "$(dirname "$0")/input_reading_test.py" "$1"
