#!/usr/bin/env bash
# The manual page as man shows it, and the options and rules it shares with the README.
exec python3 "$(dirname "$0")/docs_test.py" "$1"
