#!/usr/bin/env bash
# The command line: --help, --version, usage errors, --ascii, --no-mouse (and
# the Linux console, which plays as with it) and --seed.
exec python3 "$(dirname "$0")/options_test.py" "$1"
