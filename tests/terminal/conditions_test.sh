#!/usr/bin/env bash
# The real program under bad conditions: signals, suspension and a vanished
# terminal, resizes in every phase, no terminal or an unusable terminal type,
# and a locale without UTF-8.
exec python3 "$(dirname "$0")/conditions_test.py" "$1"
