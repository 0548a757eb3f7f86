#!/usr/bin/env bash
# The PC's own colours on the real terminal: exact values with direct colour,
# the nearest of 256 where the terminal has those, the sixteen ANSI colours
# elsewhere and with --palette=terminal, and no colours with NO_COLOR.
exec python3 "$(dirname "$0")/colours_test.py" "$1"
