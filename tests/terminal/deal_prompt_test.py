#!/usr/bin/env python3
"""With the mouse on, the setup bar takes about a tenth of a second to open
after the deal prompt shows. "b" typed the moment the prompt is seen is the
player's answer: it opens the bet entry, and is not dropped as a key left
over from before the prompt."""

import sys
import time

from pane import run_scenario
from play_test import setup

BINARY = sys.argv[1]
FAILURES = []


def key_typed_as_the_prompt_shows(pane):
    setup(pane, name="Di", mouse="Y")
    end = time.time() + 20
    while time.time() < end and "choose command" not in pane.tmux("capture-pane", "-p", "-t", "game"):
        pass
    pane.literal("b")
    pane.wait_for("New bet = ? ", 5)


if __name__ == "__main__":
    run_scenario("key_typed_as_the_prompt_shows", key_typed_as_the_prompt_shows, FAILURES, BINARY,
                 term="xterm-256color")
    print("%d passed, %d failed" % (1 - len(FAILURES), len(FAILURES)))
    sys.exit(1 if FAILURES else 0)
