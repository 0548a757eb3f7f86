#!/usr/bin/env bash
# The real program waiting for a key: asleep until something arrives.
exec python3 "$(dirname "$0")/waiting_test.py" "$1"
