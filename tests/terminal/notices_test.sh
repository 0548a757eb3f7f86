#!/usr/bin/env bash
# The notices the game owes: the page's font keeps its copyright and licence,
# and THIRD-PARTY.md names what each edition bundles.
exec /usr/bin/python3 "$(dirname "$0")/notices_test.py" "$1"
