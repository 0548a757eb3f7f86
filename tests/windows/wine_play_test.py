#!/usr/bin/env python3
"""The Windows edition end to end under wine, whose console draws on the
Unix terminal of a tmux pane: a whole deal played by keys, the table's
cells and colours read back, the blink drawn and no wake-up while a key is
awaited, the size message in a small pane, a game played with the mouse
and the window resized (by INJECT, a second program attached to the game's
console, since wine's console sends no mouse records and never resizes),
and the terminal as it was after each.

And the console given back after the game crashes (abort, a fault, an
exception nobody catches), by CRASH, which crashes a game of its own.

Usage: wine_play_test.py RUNNER INJECT CRASH
  RUNNER starts blackjack.exe under wine; INJECT is inject_records.exe;
  CRASH starts crash_restore.exe under wine."""

import os
import shlex
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "terminal"))

from pane import Pane, run_scenario  # noqa: E402
from play_test import check_table_frame, play_deal, setup, wait_deal_prompt  # noqa: E402
import table_check as tc  # noqa: E402

RUNNER = sys.argv[1]
INJECT = sys.argv[2]
CRASH = sys.argv[3]
FAILURES = []
# What wine needs, kept in the build folder; nothing of it reaches the pane
# but its console.
WINE_ENV = " ".join("%s=%s" % (k, shlex.quote(os.environ[k])) for k in ("WINEPREFIX", "WINEDEBUG", "WINEDLLOVERRIDES")
                    if k in os.environ)


def settle_through_blinking(pane, quiet=1.5, limit=30.0):
    """Waits until the screen has shown no more than two pictures for
    `quiet` seconds: the console has no blink of its own, so the game
    shows and hides blinking text itself."""
    end = time.time() + limit
    seen, since = [], time.time()
    while time.time() < end:
        now = pane.tmux("capture-pane", "-p", "-N", "-e", "-t", "game")
        if now not in seen:
            seen.append(now)
            if len(seen) > 2:
                seen, since = [now], time.time()
        if time.time() - since >= quiet:
            return
        time.sleep(0.05)
    raise AssertionError("the screen never settled")


Pane.settle = settle_through_blinking


def blinks(pane, row, text, limit=2.0):
    """Whether `text` on `row` is shown and hidden in turn."""
    shown = hidden = False
    end = time.time() + limit
    while time.time() < end and not (shown and hidden):
        line = pane.row(row)
        shown = shown or text in line
        hidden = hidden or text not in line
        time.sleep(0.03)
    return shown and hidden


def game_threads():
    """The status files of the threads of the game's process under this
    test's wine prefix."""
    found = subprocess.run(["pgrep", "-f", r"blackjack\.exe$"], capture_output=True, text=True).stdout.split()
    mine = "WINEPREFIX=%s" % os.environ.get("WINEPREFIX", "")
    for pid in found:
        try:
            if mine in open("/proc/%s/environ" % pid, "rb").read().decode(errors="replace").split("\0"):
                return ["/proc/%s/task/%s/status" % (pid, t) for t in os.listdir("/proc/%s/task" % pid)]
        except OSError:
            continue
    raise AssertionError("the game's process was not found")


def wake_ups(seconds):
    """How many times the game's threads woke in `seconds`: a count of
    context switches, not a time."""
    def switches():
        total = 0
        for path in game_threads():
            try:
                for line in open(path):
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
            except OSError:
                pass
        return total
    before = switches()
    time.sleep(seconds)
    return switches() - before


def terminal_modes_back(pane):
    """The pane's terminal as the shell had it: its line settings, the
    cursor shown, the main screen, no mouse reports asked for."""
    pane.restored(user_screen=False)
    flags = pane.tmux("display-message", "-p", "-t", "game",
                      "#{cursor_flag} #{alternate_on} #{mouse_any_flag} #{mouse_sgr_flag}").split()
    assert flags == ["1", "0", "0", "0"], "cursor, alternate screen, mouse: %s" % flags
    pane.literal("echo typed-after")
    pane.keys("Enter")
    pane.wait_for("typed-after", 5)


def deal_then_quit(pane):
    setup(pane, name="Wyn")
    wait_deal_prompt(pane, "Wyn")
    check_table_frame(pane, "Wyn")
    rows = pane.cells()
    # The command letters in light cyan, the rest white, on the cloth.
    prompt_col = len("Wyn, choose command - ") + 2
    assert rows[18][prompt_col - 1].ch == "B" and rows[18][prompt_col - 1].colours() == (11, 2)
    assert rows[18][prompt_col].colours() == (15, 2)
    assert tc.money(pane, "Wyn") == (100, 100)
    pane.keys("Enter")
    pane.wait_for("New bet = ? ")
    pane.literal("10")
    pane.keys("Enter")
    pane.wait_for("Dealer calls for new deal...")
    pane.wait_for("choose Hand 1 action", 40)
    # The hand whose turn it is, pointed at by a blinking arrow.
    assert blinks(pane, 12, "<- Hand 1"), pane.row(12)
    # The game's own timer draws the blink: it wakes for it (which shows
    # the count of wake-ups below sees them).
    assert wake_ups(1.0) > 0, "the blinking woke nothing"
    play_deal(pane, "Wyn", hits=1, bankroll_sum=200)
    # Cards face up: the card faces in the code page's shapes.
    screen = "\n".join(pane.text())
    assert "┌" in screen or "╔" in screen, screen
    pane.literal(" ")
    wait_deal_prompt(pane, "Wyn")
    # Waiting for a key, with nothing blinking: the game sleeps on the
    # console's input handle.
    woke = wake_ups(2.0)
    assert woke == 0, "the game woke %d times while it waited for a key" % woke
    pane.literal("q")
    pane.wait_for("Wyn has terminated the game - thank you for playing...")
    assert pane.cells()[22][1].colours() == (4, 2), "the farewell in red on green"
    assert pane.exited(20) == 0
    terminal_modes_back(pane)


def ctrl_c_at_the_table(pane):
    setup(pane, name="Cy")
    wait_deal_prompt(pane, "Cy")
    pane.keys("C-c")
    # Windows' status of a program ended by Ctrl-C (0xC000013A), as the
    # shell sees its low byte.
    assert pane.exited(20) == 0x3A
    terminal_modes_back(pane)


def click(row, col, buttons=1):
    """A click at a cell of the table: the buttons pressed, then let go."""
    x, y = str(col - 1), str(row - 1)
    inject("mouse", x, y, str(buttons), "mouse", x, y, "0")


def inject(*what):
    subprocess.run(["wine", INJECT] + list(what), check=True, stdin=subprocess.DEVNULL, capture_output=True)


def mouse_at_the_table(pane):
    setup(pane, name="Di", mouse="Y")
    wait_deal_prompt(pane, "Di")
    assert pane.at(12, 47, 30) == "  BET  ║  NEW  │ ENTER ║ QUIT ", pane.row(12)
    assert pane.cells()[11][47].colours() == (1, 7), "bar text blue on light grey"
    click(12, 50)  # BET
    pane.wait_for("New bet = ? ")
    pane.literal("5")
    pane.keys("Enter")
    # The shoe of --seed 3 deals no blackjack: the player's turn comes.
    seen = pane.wait_any(["  HIT  ║ ENTER ║ DOUBLE ║ SPLIT ", "(STRIKE ANY KEY TO CONTINUE)"], 30)
    assert seen.startswith("  HIT"), seen
    pane.settle(1.3)
    # Both buttons: the concealment screen; a click brings the table back.
    click(5, 5, 3)
    pane.wait_for("A:\\>_")
    click(3, 3)
    pane.wait_for(seen, 10)
    pane.settle(1.3)
    click(12, 58)  # stand, on the bar's ENTER
    play_deal(pane, "Di", bankroll_sum=200)
    pane.literal(" ")
    wait_deal_prompt(pane, "Di")
    click(12, 73)  # QUIT
    pane.wait_for("Di has terminated the game")
    assert pane.exited(20) == 0
    terminal_modes_back(pane)


def resize_at_the_table(pane):
    # The window made smaller and larger again, as a player drags its
    # border: the size message, keys dropped while it shows, then the same
    # table redrawn.
    setup(pane, name="Ro")
    wait_deal_prompt(pane, "Ro")
    before = pane.text()
    inject("size", "60", "20")
    pane.wait_for("This one is 60x20: please make it larger.", 10)
    pane.literal("b")
    inject("size", "80", "25")
    pane.wait_for("Ro, choose command", 10)
    pane.settle(1.0)
    assert pane.text() == before, "the same table came back:\n%s" % "\n".join(pane.text())
    pane.literal("q")
    pane.wait_for("Ro has terminated the game")
    assert pane.exited(20) == 0
    terminal_modes_back(pane)


def size_message_in_a_small_pane(pane):
    # Wine's console is the Unix terminal's size and cannot grow past it:
    # the game says what it needs, and Q leaves.
    pane.wait_for("Blackjack needs a terminal of at least 80x25.", 20)
    pane.wait_for("This one is 60x20: please make it larger.")
    pane.literal("q")
    assert pane.exited(20) == 0
    terminal_modes_back(pane)


def given_back_after_crashes(pane):
    # Each crash in a game of its own, on the same console: its title,
    # modes and cursor as they were, and the crash's own status.
    for how, status in (("abort", "0x3"), ("fault", "0xC0000005"), ("throw", "0x3")):
        pane.literal("%s %s; echo crash-done" % (CRASH, how))
        pane.keys("Enter")
        pane.wait_for("%s: status %s, console given back" % (how, status), 30)
        pane.wait_for("crash-done", 10)
    pane.literal("exit")
    pane.keys("Enter")
    assert pane.exited(10) == 0
    terminal_modes_back(pane)


if __name__ == "__main__":
    scenarios = [("deal_then_quit", deal_then_quit, {}), ("ctrl_c_at_the_table", ctrl_c_at_the_table, {}),
                 ("size_message_in_a_small_pane", size_message_in_a_small_pane, {"cols": 60, "rows": 20}),
                 ("mouse_at_the_table", mouse_at_the_table, {"args": "--seed 3"}),
                 ("resize_at_the_table", resize_at_the_table, {})]
    for name, fn, size in scenarios:
        run_scenario(name, fn, FAILURES, RUNNER, env=WINE_ENV, **size)
    # The pane's own program is a shell here, which the crashes run in.
    scenarios.append(("given_back_after_crashes", given_back_after_crashes, {}))
    run_scenario("given_back_after_crashes", given_back_after_crashes, FAILURES, "/bin/bash", env=WINE_ENV)
    print("%d passed, %d failed" % (len(scenarios) - len(FAILURES), len(FAILURES)))
    sys.exit(1 if FAILURES else 0)
