#!/usr/bin/env python3
"""The manual page as man shows it: every section a Unix game's page has,
each key and option set apart from its text, every option of --help there
and in the README, the house rule that surprises players in both, the frame
times the program holds its animations for, and the licence of LICENSE."""

import os
import re
import subprocess
import sys

from verdicts import expect, finish

BINARY = os.path.abspath(sys.argv[1])
SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
PAGE = os.path.join(SOURCE, "docs", "blackjack.6")
README = open(os.path.join(SOURCE, "README.md")).read()
SECTIONS = ["NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "KEYS", "MOUSE", "RULES AND PAYOUTS",
            "ENVIRONMENT", "FILES", "EXIT STATUS", "NOTES", "BUGS", "COPYRIGHT", "SEE ALSO"]
TAGS = {
    "OPTIONS": {"--ascii", "--no-mouse", "--palette=pc|terminal", "--seed N", "--help", "--version"},
    "KEYS": {"Between deals", "Playing a hand", "Payoff", "Game over", "X"},
}
HOUSE_RULE = ("After a split, a hand that busts against a dealer who busts too is settled on points: "
              "equal totals push, otherwise the higher total wins the bet.")


def words(text):
    return " ".join(text.replace("\u2010", "-").replace("\u2212", "-").split())


shown = subprocess.run(["man", "-l", PAGE], capture_output=True, text=True,
                       env={"PATH": "/usr/bin:/bin", "MANWIDTH": "80", "MAN_KEEP_FORMATTING": "",
                            "LANG": "C.UTF-8"}).stdout
shown = re.sub(".\b", "", shown)
# Lines of the body with their section; hyphens man breaks at the end of a line join again.
sections, current = {}, None
for line in shown.split("\n"):
    if re.match(r"^[A-Z][A-Z ]+$", line):
        current = line.strip()
        sections[current] = []
    elif current:
        sections[current].append(line)

expect([s for s in sections if s in SECTIONS] == SECTIONS, "sections in order: %r" % list(sections))
for section, tags in TAGS.items():
    entries = [line[7:] for line in sections.get(section, []) if re.match(r"^ {7}\S", line)]
    given = {re.split(r"  +", entry)[0] for entry in entries if entry != "Letters work in upper and lower case."}
    expect(given == tags, "%s: each tag apart from its text: %r" % (section, sorted(given)))

helped = re.findall(r"^  (--[a-z-]+(?: N|=[a-z|]+)?)(?:  |$)", subprocess.run([BINARY, "--help"], capture_output=True,
                                                             text=True).stdout, re.M)
expect(set(helped) == TAGS["OPTIONS"], "--help lists the options of the page: %r" % helped)
for option in helped:
    expect(option.split()[0].replace("|", "\\|") in README, "the README shows " + option)
expect(HOUSE_RULE in words(" ".join(sections.get("RULES AND PAYOUTS", []))), "the page states the house rule")
expect(HOUSE_RULE in words(README), "the README states the house rule")

# Each animation's hold, as the terminal declares it, named in both.
terminal_h = open(os.path.join(SOURCE, "src", "console", "terminal.h")).read()
frame_times = dict(re.findall(r"case Pace::k(\w+): return (\d+);", terminal_h))
expect(set(frame_times) == {"Shuffle", "CardTravel", "FrameEdge", "BarOpen"}, "frame times found: %r" % frame_times)
notes = words(" ".join(sections.get("NOTES", [])))
readme = words(README)
for pace, wording in (("Shuffle", "riffle of the shuffle %s ms a frame"),
                      ("CardTravel", "travel from the shoe %s ms a frame"),
                      ("FrameEdge", "edges of the message frame %s ms a step"),
                      ("BarOpen", "opening of a command bar %s ms a step")):
    expect(wording % frame_times.get(pace) in notes, "the page gives the %s frame time" % pace)
    expect(wording % frame_times.get(pace) in readme, "the README gives the %s frame time" % pace)

# Every package the install scripts bring is named in the README, which
# says what a machine gets.
for script in ("install-deps.sh", "install-web-deps.sh"):
    for package in sorted(set(re.findall(r"need\+=\(([^)]+)\)", open(os.path.join(SOURCE, "scripts", script)).read()))):
        expect(package in README, "the README names %s, which %s installs" % (package, script))

copyright_line = open(os.path.join(SOURCE, "LICENSE")).read().split("\n")[2]
body = words(" ".join(sections.get("COPYRIGHT", [])))
expect(body.startswith(copyright_line) and "MIT License" in body, "the page names the copyright and licence")
expect("## Licence" in README and copyright_line in README, "the README has a Licence section")
finish()
