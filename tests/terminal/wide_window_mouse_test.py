#!/usr/bin/env python3
"""A window of 310 columns, as urxvt can have: an X10 report's column wraps
past 255, so a click at column 306, far right of the table, reads as column
50, on the setup bar's BET. The game ignores X10 reports that cannot be
right; an SGR click on BET still opens the bet entry."""

import sys
import time

from pane import run_scenario
from play_test import setup, wait_deal_prompt

BINARY = sys.argv[1]
FAILURES = []


def x10(code, col, row):
    return "\x1b[M" + chr(32 + code) + chr((32 + col) & 0xFF) + chr((32 + row) & 0xFF)


def wrapped_click_far_right(pane):
    setup(pane, name="Di", mouse="Y")
    wait_deal_prompt(pane, "Di")
    assert pane.at(12, 47, 8) == "  BET  ║", pane.row(12)
    # Pressed and let go at column 306 of row 12; the column byte wraps to 50.
    pane.literal(x10(0, 306, 12))
    time.sleep(0.2)
    pane.literal(x10(3, 306, 12))
    time.sleep(1.0)
    assert not any("New bet = ?" in line for line in pane.text()), "the far click opened the bet entry"
    pane.literal("\x1b[<0;50;12M")
    time.sleep(0.2)
    pane.literal("\x1b[<0;50;12m")
    pane.wait_for("New bet = ? ")


if __name__ == "__main__":
    run_scenario("wrapped_click_far_right", wrapped_click_far_right, FAILURES, BINARY, cols=310, rows=30)
    print("%d passed, %d failed" % (1 - len(FAILURES), len(FAILURES)))
    sys.exit(1 if FAILURES else 0)
