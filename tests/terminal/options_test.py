#!/usr/bin/env python3
"""The command line, as a Unix game takes it: --help and --version answer on
standard output, a wrong option gets the usage on standard error, --ascii
draws plain ASCII in a UTF-8 locale, --no-mouse plays with the keyboard
alone (as the Linux console does), and --seed deals a shoe that can be
replayed."""

import os
import re
import subprocess
import sys
import traceback

from play_test import wait_deal_prompt
from conditions_test import flags, in_pane, plays_in_ascii, to_hand_turn

BINARY = os.path.abspath(sys.argv[1])
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
RESULTS = []
USAGE = ("usage: blackjack [--ascii] [--no-mouse] [--palette=pc|terminal] [--seed N]\n"
         "       blackjack --help | --version\n")


def check(name, fn, *args, **kwargs):
    try:
        fn(*args, **kwargs)
        print("PASS", name)
        RESULTS.append(True)
    except AssertionError as error:
        print("FAIL", name, error)
        traceback.print_exc()
        RESULTS.append(False)


def run(*args):
    proc = subprocess.run([BINARY] + list(args), capture_output=True, text=True, timeout=10,
                          stdin=subprocess.DEVNULL, env={"PATH": "/usr/bin:/bin", "TERM": "xterm"})
    return proc.returncode, proc.stdout, proc.stderr


def help_on_stdout():
    rc, out, err = run("--help")
    assert (rc, err) == (0, ""), (rc, err)
    assert out.startswith(USAGE), out
    for option in ("--ascii", "--no-mouse", "--palette=pc|terminal", "--seed N", "--help", "--version"):
        assert re.search(r"^  %s(  |\n)" % re.escape(option), out, re.M), "help for " + option


def version_from_cmake():
    """The version line, then the copyright of LICENSE and the licence's name."""
    cmake = open(os.path.join(SOURCE, "CMakeLists.txt")).read()
    version = re.search(r"project\(blackjack VERSION (\S+)", cmake).group(1)
    licence = open(os.path.join(SOURCE, "LICENSE")).read().split("\n")
    rc, out, err = run("--version")
    assert (rc, err) == (0, ""), (rc, err)
    lines = out.split("\n")
    assert lines[0] == "blackjack " + version, lines
    assert lines[1] == licence[2], (lines[1], licence[2])
    assert licence[0] == "MIT License" and lines[2].startswith("License MIT"), lines
    assert out.endswith("\n") and len(lines) == 6, lines


def help_names_the_tracker():
    """--help ends with where to report bugs: the homepage's issue tracker."""
    control = open(os.path.join(SOURCE, "debian", "control")).read()
    homepage = re.search(r"^Homepage: (\S+)$", control, re.M).group(1)
    rc, out, err = run("--help")
    assert out.endswith("\nReport bugs to: <%s/issues>\n" % homepage), out


def answer_to_a_full_device(option):
    """The answer cannot be written: the error on standard error, status 1."""
    with open("/dev/full", "w") as full:
        proc = subprocess.run([BINARY, option], stdout=full, stderr=subprocess.PIPE, text=True, timeout=10,
                              stdin=subprocess.DEVNULL, env={"PATH": "/usr/bin:/bin", "LANG": "C"})
    assert (proc.returncode, proc.stderr) == (1, "blackjack: write error: No space left on device\n"), proc


WRONG = [
    # arguments, the reason given before the usage
    (["--bogus"], "unknown option --bogus"),
    (["-x"], "unknown option -x"),
    (["--ascii=yes"], "unknown option --ascii=yes"),
    (["--seed"], "option --seed needs a value"),
    (["--seed", "abc"], 'the seed must be a whole number of up to 15 digits, not "abc"'),
    (["--seed=1e3"], 'the seed must be a whole number of up to 15 digits, not "1e3"'),
    (["again"], 'unexpected argument "again"'),
    (["--palette=vga"], 'the palette is pc or terminal, not "vga"'),
    (["--palette"], "option --palette needs a value"),
    (["--\x1b]0;x\x07"], "unknown option --\\033]0;x\\007"),
]


def usage_on_stderr(args, reason):
    assert run(*args) == (2, "", "blackjack: %s\n%s" % (reason, USAGE)), run(*args)


def no_mouse(pane, user_screen=True):
    """A terminal that reports the mouse, but the setup finds none to offer."""
    pane.wait_for("Player's Name:")
    pane.keys("Enter")
    pane.wait_for("Bankroll amount, $ _")
    pane.keys("Enter")
    pane.literal("1")
    pane.wait_for("Parameters okay? (Y/N) :")
    pane.literal("Y")
    pane.wait_for("No mouse driver detected -  you may only use the keyboard...")
    assert not any("Do you wish the mouse" in line for line in pane.text()), "the mouse question"
    pane.wait_for("choose the card backs")
    pane.literal("N")
    wait_deal_prompt(pane, "Player")
    got = flags(pane, ["mouse_any_flag", "mouse_button_flag", "mouse_standard_flag"])
    assert set(got.values()) == {"0"}, got
    pane.literal("q")
    assert pane.exited() == 0
    pane.restored(user_screen)


def first_deal(seed):
    """The table after the first opening deal of a run with this seed."""
    seen = []

    def play(pane):
        to_hand_turn(pane)
        seen.append(pane.text()[:17])
        pane.keys("C-c")
        pane.exited()

    in_pane(play, args="--seed %d" % seed)
    return seen[0]


def seeded_shoe():
    first = first_deal(7)
    assert first_deal(7) == first, "the same seed deals the same cards"
    assert first_deal(8) != first, "another seed deals other cards"


if __name__ == "__main__":
    check("--help on standard output", help_on_stdout)
    check("--version from CMake's version, with the licence", version_from_cmake)
    check("--help ends with the issue tracker", help_names_the_tracker)
    for option in ("--help", "--version"):
        check("%s to a full device" % option, answer_to_a_full_device, option)
    for args, reason in WRONG:
        check("usage error for %r" % args, usage_on_stderr, args, reason)
    check("--ascii in a UTF-8 locale", in_pane, plays_in_ascii, BINARY, args="--ascii")
    check("--no-mouse", in_pane, no_mouse, BINARY, args="--no-mouse")
    # The Linux console's mouse comes only through gpm, which the game does
    # not read; tmux reports the mouse whatever the game takes it for. The
    # console has no second screen to give the user's back.
    check("TERM=linux plays with the keyboard", in_pane, lambda pane: no_mouse(pane, user_screen=False),
          BINARY, term="linux")
    check("--seed replays a shoe", seeded_shoe)
    failed = RESULTS.count(False)
    print("%d passed, %d failed" % (len(RESULTS) - failed, failed))
    sys.exit(1 if failed else 0)
