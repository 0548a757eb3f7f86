#!/usr/bin/env python3
"""Escape sequences whose rest comes 300 ms late, as over a lossy ssh link
that retransmits, on the real program in tmux: a mouse report at the bet
entry and a function key in the name field type nothing of themselves. A
sequence that never ends is dropped whole, and ESC [ M (st's Ctrl+Delete)
with the mouse off swallows none of the keys typed after it. A rest that
comes after the game gave up waiting for it (Escape taken alone, a report
dropped) types nothing either, while the keys a player types still do."""

import sys
import time

from pane import run_scenario
from play_test import setup, wait_deal_prompt

BINARY = sys.argv[1]
FAILURES = []
LATE = 0.3


def split_function_key_in_the_name(pane):
    pane.wait_for("Player's Name:")
    pane.literal("a")
    pane.wait_for("Name: a_")
    pane.literal("\x1b[1")
    time.sleep(LATE)
    pane.literal("5~")
    time.sleep(LATE)
    pane.literal("b")
    pane.wait_for("Name: ab_")
    # A sequence whose rest never comes is dropped whole; typing goes on
    # once its tail can no longer come either.
    pane.literal("\x1b[<35;5")
    time.sleep(4.5)
    pane.literal("c")
    pane.wait_for("Name: abc_")
    # st's Ctrl+Delete, then keys typed at once: the mouse is off here.
    pane.literal("\x1b[Mdef")
    pane.wait_for("Name: abcdef_")
    time.sleep(LATE)
    row = next(l for l in pane.text() if "Player's Name:" in l)
    assert "Name: abcdef_" in row and "5" not in row and "~" not in row, row


def split_report_at_the_bet_entry(pane):
    setup(pane, name="Di", mouse="Y")
    wait_deal_prompt(pane, "Di")
    pane.literal("b")
    pane.wait_for("New bet = ? ")
    # A motion report cut in two, its tail 300 ms late.
    pane.literal("\x1b[<35;5")
    time.sleep(LATE)
    pane.literal("2;12M")
    time.sleep(LATE)
    assert "New bet = ? " in pane.row(21) and "2;12M" not in pane.row(21) and "12" not in pane.row(21), pane.row(21)
    pane.literal("7")
    pane.keys("Enter")
    pane.wait_for("New bet = $ 7 ")


def late_tails_in_the_name(pane):
    pane.wait_for("Player's Name:")
    pane.literal("a")
    pane.wait_for("Name: a_")
    steps = (
        ("\x1b", "[A", "b"),     # Escape taken alone, then the cursor key's rest
        ("\x1bO", "P", "c"),     # Alt+O taken, then F1's letter
        ("\x1b", "OQ", "d"),     # F2 in SS3's form
        ("\x1b[1", "5~", "e"),   # F5, given up after its wait
    )
    for first, rest, key in steps:
        pane.literal(first)
        time.sleep(2.5 if first.startswith("\x1b[") else 0.4)
        pane.literal(rest)
        time.sleep(LATE)
        pane.literal(key)
        time.sleep(LATE)
    # Escape, then keys a player types: they are typed. An O might begin
    # F1's rest, and waits for the key after it; a lowercase letter is none.
    pane.literal("\x1b")
    time.sleep(0.4)
    pane.literal("O")
    time.sleep(LATE)
    pane.literal("k")
    pane.wait_for("Name: abcdeOk_", 1.0)
    # An O that nothing follows is typed once F1's rest can no longer come.
    pane.literal("\x1b")
    time.sleep(0.4)
    pane.literal("O")
    pane.wait_for("Name: abcdeOkO_", 3.0)
    row = next(l for l in pane.text() if "Player's Name:" in l)
    assert row.strip() == "Player's Name: abcdeOkO_", row


def late_report_tail_at_the_bet_entry(pane):
    setup(pane, name="Di", mouse="Y")
    wait_deal_prompt(pane, "Di")
    pane.literal("b")
    pane.wait_for("New bet = ? ")
    # A motion report whose tail comes after the game dropped its start.
    pane.literal("\x1b[<35;5")
    time.sleep(2.5)
    pane.literal("2;12M")
    time.sleep(LATE)
    assert "2" not in pane.row(21) and "M" not in pane.row(21), pane.row(21)
    pane.literal("7")
    pane.keys("Enter")
    pane.wait_for("New bet = $ 7 ")


if __name__ == "__main__":
    tests = (("split_function_key_in_the_name", split_function_key_in_the_name, "tmux-256color"),
             ("split_report_at_the_bet_entry", split_report_at_the_bet_entry, "xterm-256color"),
             ("late_tails_in_the_name", late_tails_in_the_name, "tmux-256color"),
             ("late_report_tail_at_the_bet_entry", late_report_tail_at_the_bet_entry, "xterm-256color"))
    for name, fn, term in tests:
        run_scenario(name, fn, FAILURES, BINARY, term=term)
    print("%d passed, %d failed" % (len(tests) - len(FAILURES), len(FAILURES)))
    sys.exit(1 if FAILURES else 0)
