#!/usr/bin/env bash
# What the real program sends for the table: solid card faces in every
# locale, and a cursor out of the way where it cannot be hidden.
exec python3 "$(dirname "$0")/screen_output_test.py" "$1"
