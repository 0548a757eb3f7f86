#!/usr/bin/env bash
# A terminal that draws the frame and suit characters two cells wide (a CJK
# setting) gets the ASCII shapes; one that draws them one wide, or does not
# say, gets the frames; keys typed meanwhile are the game's.
exec python3 "$(dirname "$0")/glyph_width_test.py" "$1"
