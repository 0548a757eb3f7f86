#!/usr/bin/env python3
"""The colours the real program sends, read back from tmux code by code: the
PC's exact values where the terminal has direct colour, the nearest of the
256-colour cube and grey ramp where it has 256, the sixteen ANSI colours
where it has sixteen or the player asks for the terminal's own, and the
drawing of a terminal without colours where NO_COLOR is set, with the hot
letters of the prompts underlined. The form follows what the terminal says it
can do (COLORTERM, RGB, its number of colours), whatever the shape of its
strings (kitty's entry has no blink, rxvt-unicode's colours are written
38;5;N): the bytes sent are read from the pane's output as well as from its
cells."""

import os
import re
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


def recording(pane):
    """Starts recording every byte the game writes to the pane; returns the
    file. The table's colours come long after the start."""
    path = os.path.join(pane.work, "sent")
    pane.tmux("pipe-pane", "-t", "game", "cat > " + path)
    return path


def colour_forms(sent):
    """The forms of the colour codes in `sent` ("16" for 3X, 9X, 4X and 10X;
    "low 256" for 38;5;N below 16; "256"; "direct", with ";" or ":"), and
    whether a blink (5) was set."""
    forms, blink = set(), False
    for params in re.findall(rb"\x1b\[([0-9;:]*)m", sent):
        codes = re.split(rb"[;]", params)
        k = 0
        while k < len(codes):
            c = codes[k]
            if b":" in c:
                forms.add("direct" if c.split(b":")[1:2] == [b"2"] else "other")
            elif c in (b"38", b"48") and k + 1 < len(codes):
                if codes[k + 1] == b"5":
                    forms.add("256" if int(codes[k + 2]) >= 16 else "low 256")
                    k += 2
                elif codes[k + 1] == b"2":
                    forms.add("direct")
                    k += 4
            elif c and (30 <= int(c) <= 37 or 40 <= int(c) <= 47 or 90 <= int(c) <= 97 or 100 <= int(c) <= 107):
                forms.add("16")
            elif c == b"5":
                blink = True
            k += 1
    return forms, blink


def sent_forms(path):
    with open(path, "rb") as f:
        return colour_forms(f.read())


FORM_OF = {}


def shows(code):
    def run(pane):
        sent = recording(pane)
        to_deal_prompt(pane)
        forms, _ = sent_forms(sent)
        assert forms == {FORM_OF[code]}, "colour codes of the forms %r sent, not %r alone" % (
            sorted(forms), FORM_OF[code])
        cells_in(pane, code, code)
    return run


def cells_in(pane, foreground, background):
    """The table's CELLS in the codes `foreground` and `background` give;
    then the game is left."""
    rows = pane.cells()
    for (r, c), fg, bg in CELLS:
        got = (rows[r - 1][c - 1].fgcode, rows[r - 1][c - 1].bgcode)
        want = (foreground(fg, False), background(bg, True))
        assert got == want, "row %d, column %d: %r, not %r" % (r, c, got, want)
    pane.literal("q")
    assert pane.exited() == 0


FORM_OF.update({sixteen: "16", cube: "256", direct: "direct"})

# The deal prompt's hot letters: "B", "N", "ENTER" and "Q" on row 19.
PROMPT = "Ann, choose command - Bet, New deal, ENTER=same bet, Quit"
HOT = {c for word in ("Bet", "New", "ENTER", "Quit") for c in
       range(2 + PROMPT.index(word), 2 + PROMPT.index(word) + (5 if word == "ENTER" else 1))}


def underlined(pane):
    """The cells, (row, column) from 1, that tmux shows underlined."""
    cells = set()
    text = pane.tmux("capture-pane", "-p", "-N", "-e", "-t", "game")
    on = False
    for r, line in enumerate(text.split("\n"), 1):
        col, i = 1, 0
        while i < len(line):
            m = re.match(r"\x1b\[([0-9;:]*)m", line[i:])
            if m:
                codes = m.group(1).split(";")
                k = 0
                while k < len(codes):
                    c = codes[k]
                    if c in ("38", "48") and k + 1 < len(codes):
                        k += 3 if codes[k + 1] == "5" else 5
                        continue
                    if c in ("", "0", "24"):
                        on = False
                    elif c == "4" or c.startswith("4:") and c != "4:0":
                        on = True
                    k += 1
                i += len(m.group(0))
                continue
            if on:
                cells.add((r, col))
            col += 1
            i += 1
    return cells


def marked_hot_letters(pane):
    """Without colours the deal prompt's command letters are underlined, and
    nothing else on the table is."""
    to_deal_prompt(pane)
    assert pane.row(19)[1:].startswith(PROMPT), pane.row(19)
    got = underlined(pane)
    want = {(19, c) for c in HOT}
    assert got == want, "underlined: %r, not the hot letters %r" % (sorted(got), sorted(want))
    pane.literal("q")
    assert pane.exited() == 0


def blinks_where_told(blinks, code):
    """The turn marker ("<- Hand 1", blinking light cyan on green) blinks
    where the terminal says it can, and keeps its colours where it cannot."""
    def run(pane):
        sent = recording(pane)
        to_deal_prompt(pane, mouse="N")
        pane.literal("b")
        pane.wait_for("New bet = ? ")
        pane.literal("5")
        pane.keys("Enter")
        pane.wait_for("choose Hand 1 action", 30)
        pane.settle(0.8)
        marker = pane.cells()[11][34:43]
        assert "".join(c.ch for c in marker) == "<- Hand 1", "the marker: %r" % "".join(c.ch for c in marker)
        assert all(c.blink == blinks for c in marker), "blinking %r, not %r" % ([c.blink for c in marker], blinks)
        codes = {(c.fgcode, c.bgcode) for c in marker}
        assert codes == {(code(LIGHT_CYAN, False), code(GREEN, True))}, "the marker's colours: %r" % codes
        forms, blink = sent_forms(sent)
        assert blink == blinks, "a blink sent: %r" % blink
        assert forms == {FORM_OF[code]}, "colour codes of the forms %r sent" % sorted(forms)
        pane.keys("C-c")
        pane.exited()
    return run


def size_message_in(codes):
    """The message of a terminal too small for the table, in a white the
    terminal shows: xterm-direct's setaf takes 15 for an RGB value, #00000F."""
    def run(pane):
        pane.wait_for("please make it larger")
        raw = pane.tmux("capture-pane", "-p", "-e", "-t", "game").split("\n")[0]
        m = re.match(r"((?:\x1b\[[0-9;:]*m)*)Blackjack needs", raw)
        assert m, "the message's first line: %r" % raw
        got = set(re.findall(r"\x1b\[([0-9;:]*)m", m.group(1)))
        assert got == codes, "the message in %r, not %r" % (sorted(got), sorted(codes))
        pane.literal("q")
        assert pane.exited() == 0
    return run


def the_pcs_bright_colours(pane):
    """An entry with RGB that the table is not sent ANSI codes on (it cannot
    hide the cursor), drawn by ncurses through its setaf: the eight dark
    colours as indices, the bright ones as the PC's values, never the
    numbers 8 to 15 taken for RGB values (#000008 to #00000F, near black)."""
    sent = recording(pane)
    to_deal_prompt(pane)
    with open(sent, "rb") as f:
        values = {tuple(int(v) for v in m) for m in re.findall(rb"[34]8[:;]2:?[:;](\d+)[:;](\d+)[:;](\d+)", f.read())}
    strange = sorted(values - set(PC_RGB))
    assert values and not strange, "RGB values sent that are none of the PC's: %r" % strange
    cells_in(pane, direct, sixteen)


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
                       "xterm-sixteen|xterm with sixteen colours,\n\tcolors#16, pairs#256, use=xterm-256color,\n"
                       "xterm-direct-visible|xterm-direct with a cursor it cannot hide,\n\tcivis@, use=xterm-direct,\n")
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
        run_scenario("NO_COLOR: the hot letters underlined", marked_hot_letters, FAILURES, BINARY, env="NO_COLOR=1")
        # What the terminal can do, whatever the shape of its entry (from
        # Debian's ncurses-term and kitty-terminfo).
        for term in ("xterm-kitty", "rxvt-unicode-256color"):
            run_scenario(term + ": the nearest of 256", shows(cube), FAILURES, BINARY, term=term)
            run_scenario(term + ", COLORTERM=truecolor: the PC's exact colours", shows(direct), FAILURES, BINARY,
                         term=term, env="COLORTERM=truecolor")
        run_scenario("xterm-direct: the PC's exact colours", shows(direct), FAILURES, BINARY, term="xterm-direct")
        run_scenario("xterm-direct, --palette=terminal: the terminal's sixteen", shows(sixteen), FAILURES, BINARY,
                     term="xterm-direct", args="--palette=terminal")
        run_scenario("xterm-kitty, --palette=terminal: the terminal's sixteen", shows(sixteen), FAILURES, BINARY,
                     term="xterm-kitty", args="--palette=terminal")
        # Bright white on black: an index where the entry keeps 0-15 indexed
        # (xterm-direct16's and xterm-direct256's), the PC's value where it
        # takes 15 for an RGB value (xterm-direct's).
        for term, codes in (("xterm-256color", {"97", "40"}), ("xterm-direct16", {"97", "40"}),
                            ("xterm-direct256", {"97", "40"}), ("xterm-direct", {"38;2;255;255;255", "40"})):
            run_scenario(term + ": the size message readable", size_message_in(codes), FAILURES, BINARY,
                         term=term, rows=24)
        run_scenario("xterm-direct drawn by ncurses: the bright colours the PC's", the_pcs_bright_colours, FAILURES,
                     BINARY, term="xterm-direct-visible", env="TERMINFO=" + entries)
        # kitty's entry has no blink: the marker keeps its colours, unblinking.
        run_scenario("xterm-256color: the turn marker blinks", blinks_where_told(True, cube), FAILURES, BINARY,
                     term="xterm-256color", args="--seed 1")
        run_scenario("xterm-kitty: the turn marker in its colours, unblinking", blinks_where_told(False, direct),
                     FAILURES, BINARY, term="xterm-kitty", args="--seed 1", env="COLORTERM=truecolor")
    finally:
        shutil.rmtree(entries, ignore_errors=True)
    sys.exit(1 if FAILURES else 0)
