#!/usr/bin/env python3
"""The real program in tmux, waiting for a key at the setup's name prompt and
at the deal commands, with and without the mouse: it sleeps until something
arrives. A wake-up is counted, not timed: each one is a voluntary context
switch of the process (/proc/PID/status), which a process asleep in one wait
never makes. A key still wakes it at once, and a resize too."""

import sys
import time

from pane import run_scenario
from play_test import setup

BINARY = sys.argv[1]
QUIET_SECONDS = 2.0
FAILURES = []


def wake_ups(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    raise AssertionError("no context switch count for %d" % pid)


def check_asleep(pane, where):
    pane.settle(0.6)
    pid = pane.pid()
    before = wake_ups(pid)
    time.sleep(QUIET_SECONDS)
    woke = wake_ups(pid) - before
    assert woke == 0, "%d wake-ups in %.0f s at %s" % (woke, QUIET_SECONDS, where)


def asleep_while_waiting(mouse):
    def check(pane):
        pane.wait_for("Player's Name:")
        check_asleep(pane, "the name prompt")
        # A key still wakes it, and the answer shows.
        pane.literal("B")
        pane.wait_for("Player's Name: B_")
        pane.literal("o")
        setup(pane, name="", mouse=mouse)
        pane.wait_for("choose command - ", 20)
        check_asleep(pane, "the deal commands")
        # So does a resize: too small, then large enough again.
        pane.tmux("resize-window", "-t", "game", "-x", "60", "-y", "20")
        pane.wait_for("Blackjack needs a terminal of at least 80x25.")
        pane.tmux("resize-window", "-t", "game", "-x", "80", "-y", "25")
        pane.wait_for("choose command - ")
        check_asleep(pane, "the deal commands after a resize")
        pane.literal("Q")
        assert pane.exited() == 0
    return check


def escape_alone(pane):
    """An Escape with nothing after it is taken for itself once the rest of a
    sequence would have come, even though the wait has no deadline: a letter
    typed later is a letter, not Alt and the letter."""
    pane.wait_for("Player's Name: _")
    pane.settle(0.6)
    pane.keys("Escape")
    time.sleep(0.6)
    pane.literal("a")
    pane.wait_for("Player's Name: a_", 5)
    pane.keys("C-c")


def asleep_at_the_size_message(pane):
    """Made too small in the middle of the shuffle, the game holds its next
    frame until the terminal is large enough again, and sleeps meanwhile."""
    setup(pane, name="Bo", mouse="N")
    pane.wait_for("choose command - ", 20)
    pane.literal("N")
    pane.tmux("resize-window", "-t", "game", "-x", "60", "-y", "20")
    pane.wait_for("Blackjack needs a terminal of at least 80x25.")
    # The one-second pause of "Dealer calls for new deal..." ends first.
    time.sleep(1.5)
    check_asleep(pane, "the message that the terminal is too small")
    pane.literal("Q")
    assert pane.exited() == 0


if __name__ == "__main__":
    run_scenario("asleep while waiting, keyboard only", asleep_while_waiting("N"), FAILURES, BINARY)
    run_scenario("asleep while waiting, with the mouse", asleep_while_waiting("Y"), FAILURES, BINARY)
    run_scenario("an Escape alone ends its wait", escape_alone, FAILURES, BINARY)
    run_scenario("asleep at the size message", asleep_at_the_size_message, FAILURES, BINARY)
    sys.exit(1 if FAILURES else 0)
