#!/usr/bin/env bash
# What the real program sends for the table: solid card faces in every locale.
exec python3 "$(dirname "$0")/screen_output_test.py" "$1"
