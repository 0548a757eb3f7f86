#!/usr/bin/env python3
"""What the real program sends for the table, read back from tmux: card faces
are solid (a space on the face's colour, not a block glyph that a font may
draw shorter than the cell, or `#` without UTF-8), and on a terminal that
cannot hide its cursor (a VT100) the cursor waits in the last cell of the
screen instead of after the last text printed."""

import sys

from pane import run_scenario
from conditions_test import to_deal_prompt, to_hand_turn

BINARY = sys.argv[1]
FAILURES = []


def solid_card_faces(pane):
    to_hand_turn(pane)
    rows = pane.cells()
    # The middle row of the first two cards of Hand 1 is all face.
    for col in list(range(2, 7)) + list(range(8, 13)):
        cell = rows[11][col - 1]
        assert (cell.ch, cell.bg) == (" ", 7), "row 12, column %d: %r on %d" % (col, cell.ch, cell.bg)
    pane.keys("C-c")


def cursor(pane):
    return pane.tmux("display-message", "-p", "-t", "game", "#{cursor_y},#{cursor_x}").strip()


def cursor_parked(pane):
    pane.wait_for("Player's Name:")
    pane.settle(0.6)
    assert cursor(pane) == "24,79", "at the name prompt the cursor is at %s" % cursor(pane)
    to_deal_prompt(pane)
    assert cursor(pane) == "24,79", "at the deal commands the cursor is at %s" % cursor(pane)
    pane.literal("q")


if __name__ == "__main__":
    run_scenario("solid card faces in UTF-8", solid_card_faces, FAILURES, BINARY)
    run_scenario("solid card faces without UTF-8", solid_card_faces, FAILURES, BINARY, lang="C")
    run_scenario("the cursor parked on a VT100", cursor_parked, FAILURES, BINARY, term="vt100")
    sys.exit(1 if FAILURES else 0)
