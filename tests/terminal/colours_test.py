#!/usr/bin/env python3
"""The colours the real program sends, read back from tmux code by code: the
PC's exact values where the terminal has direct colour, the nearest of the
256-colour cube and grey ramp where it has 256, the sixteen ANSI colours
where it has sixteen or the player asks for the terminal's own, and the
drawing of a terminal without colours where NO_COLOR is set."""

import os
import shutil
import subprocess
import sys
import tempfile

from pane import PC_RGB, nearest_256, run_scenario
from conditions_test import to_deal_prompt, to_hand_turn

BINARY = sys.argv[1]
FAILURES = []

# Cells of the deal prompt's table: the dealer's name (white on the green
# cloth) and the money line (light cyan on green).
WHITE, GREEN, LIGHT_CYAN = 15, 2, 11
CELLS = [((1, 1), WHITE, GREEN), ((25, 1), LIGHT_CYAN, GREEN)]

# The ANSI colour order of the PC's eight.
PC_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]


def sixteen(pc, background):
    return str((90 if pc >= 8 else 30) + (10 if background else 0) + PC_TO_ANSI[pc & 7])


def cube(pc, background):
    return "%d;5;%d" % (48 if background else 38, nearest_256(PC_RGB[pc]))


def direct(pc, background):
    return "%d;2;%d;%d;%d" % ((48 if background else 38,) + PC_RGB[pc])


def shows(code):
    def run(pane):
        to_deal_prompt(pane)
        rows = pane.cells()
        for (r, c), fg, bg in CELLS:
            got = (rows[r - 1][c - 1].fgcode, rows[r - 1][c - 1].bgcode)
            want = (code(fg, False), code(bg, True))
            assert got == want, "row %d, column %d: %r, not %r" % (r, c, got, want)
        pane.literal("q")
        assert pane.exited() == 0
    return run


def without_colours(pane):
    to_hand_turn(pane)
    rows = pane.cells()
    codes = {(cell.fgcode, cell.bgcode) for row in rows[:25] for cell in row}
    assert codes == {(None, None)}, "colour codes sent: %r" % sorted(codes, key=str)
    # The card's corner (light grey behind its suit) reads as reverse, its
    # face as blocks, the cloth as the plain background.
    corner, face, cloth = rows[10][1], rows[11][2], rows[5][40]
    assert corner.reverse and corner.ch in "♠♥♦♣", "a card's corner: %r" % corner.ch
    assert face.ch == "█", "a card face: %r" % face.ch
    assert not cloth.reverse, "the cloth is in reverse"
    assert any("choose Hand 1 action" in line or "STRIKE ANY KEY" in line for line in pane.text())
    pane.keys("C-c")
    pane.exited()


def terminfo(entries):
    """A terminfo directory holding `entries` (terminfo source), compiled by tic."""
    folder = tempfile.mkdtemp()
    source = os.path.join(folder, "entries.src")
    with open(source, "w") as f:
        f.write(entries)
    subprocess.run(["tic", "-x", "-o", folder, source], check=True, capture_output=True)
    return folder


if __name__ == "__main__":
    entries = terminfo("xterm-rgb|xterm with direct colour,\n\tRGB, use=xterm-256color,\n"
                       "xterm-sixteen|xterm with sixteen colours,\n\tcolors#16, pairs#256, use=xterm-256color,\n")
    try:
        run_scenario("COLORTERM=truecolor: the PC's exact colours", shows(direct), FAILURES, BINARY,
                     env="COLORTERM=truecolor")
        run_scenario("COLORTERM=24bit: the PC's exact colours", shows(direct), FAILURES, BINARY,
                     env="COLORTERM=24bit")
        run_scenario("a terminfo entry with RGB: the PC's exact colours", shows(direct), FAILURES, BINARY,
                     term="xterm-rgb", env="TERMINFO=" + entries)
        run_scenario("256 colours: the nearest of the cube and grey ramp", shows(cube), FAILURES, BINARY)
        run_scenario("sixteen colours: the ANSI ones", shows(sixteen), FAILURES, BINARY,
                     term="xterm-sixteen", env="TERMINFO=" + entries)
        run_scenario("--palette=terminal: the terminal's sixteen", shows(sixteen), FAILURES, BINARY,
                     args="--palette=terminal", env="COLORTERM=truecolor")
        run_scenario("--palette=pc: the PC's", shows(cube), FAILURES, BINARY, args="--palette=pc")
        run_scenario("NO_COLOR: a game without colours", without_colours, FAILURES, BINARY,
                     env="NO_COLOR=1")
        run_scenario("NO_COLOR empty: colours as ever", shows(cube), FAILURES, BINARY, env="NO_COLOR=")
    finally:
        shutil.rmtree(entries, ignore_errors=True)
    sys.exit(1 if FAILURES else 0)
