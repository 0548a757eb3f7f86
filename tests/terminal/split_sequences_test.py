#!/usr/bin/env python3
"""Escape sequences whose rest comes 300 ms late, as over a lossy ssh link
that retransmits, on the real program in tmux: a mouse report at the bet
entry and a function key in the name field type nothing of themselves. A
sequence that never ends is dropped whole, and ESC [ M (st's Ctrl+Delete)
with the mouse off swallows none of the keys typed after it. A rest that
comes after the game gave up waiting for it (Escape taken alone, a report
dropped) types nothing either, while the keys a player types still do.
Then everything the terminal sends comes through a relay that delays each
byte on its own, 200 ms after the one before, as a serial line or a loaded
machine may: the answers to the start-up cursor-position question, a name
and a bankroll typed between cursor and function keys, and a bet typed
between clicks, SGR in one game and X10 in another. The name, the bankroll
and the bet are what the player typed, and nothing more.

Run with --relay GAME, this file is that relay: it runs the game on a
pseudo-terminal of its own and passes what it draws on at once."""

import fcntl
import os
import pty
import select
import signal
import sys
import termios
import time
import tty

from pane import run_scenario
from play_test import setup, wait_deal_prompt

BINARY = sys.argv[1]
FAILURES = []
LATE = 0.3
GAP = 0.2  # the relay's delay between two bytes


def relay(argv):
    """Runs `argv` behind a link that sends on each byte typed GAP seconds
    after the one before; its exit status is the game's."""
    size = fcntl.ioctl(0, termios.TIOCGWINSZ, bytes(8))
    pid, master = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, size)
        os.execv(argv[0], argv)
    signal.signal(signal.SIGWINCH,
                  lambda *_: fcntl.ioctl(master, termios.TIOCSWINSZ, fcntl.ioctl(0, termios.TIOCGWINSZ, bytes(8))))
    saved = termios.tcgetattr(0)
    tty.setraw(0)
    queue, due = b"", 0.0
    try:
        while True:
            now = time.time()
            if queue and now >= due:
                os.write(master, queue[:1])
                queue, due = queue[1:], now + GAP
            ready = select.select([0, master], [], [], max(0.0, due - now) if queue else None)[0]
            if master in ready:
                try:
                    drawn = os.read(master, 65536)
                except OSError:
                    break  # the game has ended
                if not drawn:
                    break
                while drawn:
                    drawn = drawn[os.write(1, drawn):]
            if 0 in ready:
                typed = os.read(0, 65536)
                if not typed:
                    break
                queue += typed
    finally:
        termios.tcsetattr(0, termios.TCSADRAIN, saved)
    _, status = os.waitpid(pid, 0)
    return os.waitstatus_to_exitcode(status)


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


def x10(code, col, row):
    return "\x1b[M" + chr(32 + code) + chr(32 + col) + chr(32 + row)


def sgr(code, col, row, final):
    return "\x1b[<%d;%d;%d%s" % (code, col, row, final)


# Cursor and function keys between the letters of the name and the digits of
# the bankroll, and Escape alone with a letter after it.
NAME_TYPED = "A\x1b[An\x1bOQ\x1b[15~\x1bOD\x1bn"
BANKROLL_TYPED = "1\x1b[B0\x1bOP0"
# A press and a release at row 19, column 19, whose X10 form is digits, a
# motion and a cursor key between the digits of the bet.
CLICKS = {"sgr": (sgr(0, 19, 19, "M"), sgr(0, 19, 19, "m"), sgr(35, 50, 12, "M")),
          "x10": (x10(0, 19, 19), x10(3, 19, 19), x10(35, 50, 12))}


def byte_by_byte(form):
    def run(pane):
        # The answers to the start-up question come first, a byte at a time.
        pane.wait_for("Player's Name:", 20)
        pane.literal(NAME_TYPED)
        pane.keys("Enter")
        pane.wait_for("Bankroll amount, $ _", 30)
        assert pane.row(1).strip() == "Player's Name: Ann", pane.row(1)
        pane.literal(BANKROLL_TYPED)
        pane.keys("Enter")
        pane.wait_for("Pause interval (1-9, seconds) : _", 30)
        assert pane.row(3).strip() == "Bankroll amount, $ 100", pane.row(3)
        pane.literal("1")
        pane.wait_for("Parameters okay? (Y/N) :", 10)
        pane.literal("Y")
        pane.wait_for("Do you wish the mouse to be active?", 10)
        pane.literal("Y")
        pane.wait_for("choose the card backs", 10)
        pane.literal("N")
        wait_deal_prompt(pane, "Ann")
        pane.literal("b")
        pane.wait_for("New bet = ? ", 10)
        press, release, motion = CLICKS[form]
        pane.literal("1" + press + release + "0" + motion + "\x1b[C")
        pane.keys("Enter")
        pane.wait_for("New bet = $ 10 ", 30)
        assert pane.row(21).strip(" ║") == "New bet = ? 10", pane.row(21)
    return run


if __name__ == "__main__":
    if sys.argv[1] == "--relay":
        sys.exit(relay(sys.argv[2:]))
    relayed = "%s --relay %s" % (os.path.abspath(__file__), os.path.abspath(BINARY))
    tests = (("split_function_key_in_the_name", split_function_key_in_the_name, "tmux-256color"),
             ("split_report_at_the_bet_entry", split_report_at_the_bet_entry, "xterm-256color"),
             ("late_tails_in_the_name", late_tails_in_the_name, "tmux-256color"),
             ("late_report_tail_at_the_bet_entry", late_report_tail_at_the_bet_entry, "xterm-256color"))
    for name, fn, term in tests:
        run_scenario(name, fn, FAILURES, BINARY, term=term)
    relayed_tests = (("sgr", "xterm-256color"), ("x10", "tmux-256color"))
    for form, term in relayed_tests:
        run_scenario("byte_by_byte_" + form, byte_by_byte(form), FAILURES, "/usr/bin/python3", term=term, args=relayed)
    print("%d passed, %d failed" % (len(tests) + len(relayed_tests) - len(FAILURES), len(FAILURES)))
    sys.exit(1 if FAILURES else 0)
