#!/usr/bin/env python3
"""The real program on a pseudo-terminal that plays a terminal answering the
cursor-position question: one that draws the East Asian ambiguous frame and
suit characters two cells wide gets the table in ASCII shapes, one that draws
them one cell wide or never answers gets the frames, and an ASCII locale is
not asked. Keys typed while the terminal answers reach the game, and the
answers are never typed."""

import os
import sys

from pty_terminal import AMBIGUOUS, PtyTerminal
from verdicts import expect, finish

BINARY = os.path.abspath(sys.argv[1])
QUESTION = b"\x1b[6n"

# The setup answered, key by key, each after what the game shows before it.
SETUP = [(b"100\r", b"$ _"), (b"1", b"seconds"), (b"Y", b"okay"), (b"N", b"mouse"), (b"N", b"card backs")]
TABLE = b"choose command"


def after_questions(term):
    """What the game drew once the terminal had answered."""
    last = term.output.rfind(QUESTION)
    return term.output[last + len(QUESTION):].decode("utf-8", "replace") if last >= 0 else term.output.decode()


def to_table(term, name):
    term.wait_for(b"Name:")
    term.type(name + b"\r")
    for keys, shown in SETUP:
        term.wait_for(shown)
        term.type(keys)
    term.wait_for(TABLE)
    term.pump(0.5)


def drawn(what, wide, answers, frames, **terminal):
    term = PtyTerminal(BINARY, wide=wide, answers=answers, typed_first=b"Jo", **terminal)
    try:
        to_table(term, b"e")
        expect(len(term.questions) >= 2, "%s: asked where the cursor is: %d times" % (what, len(term.questions)))
        shapes = set(after_questions(term)) & AMBIGUOUS
        if frames:
            expect({"╔", "═", "╗"} <= shapes, "%s: the table in frames: %r" % (what, sorted(shapes)))
        else:
            expect(not shapes, "%s: the table in ASCII shapes: %r" % (what, sorted(shapes)))
            expect(b"+" in term.output and b"=" in term.output, "%s: the ASCII frames drawn" % what)
        # The name typed while the terminal answered comes first, whole.
        expect(b"Joe - Hand 1" in term.output or b"Joe - $" in term.output,
               "%s: the keys typed meanwhile kept, no answer typed" % what)
        term.type(b"\x03")
        expect(term.finish() == 130, "%s: Ctrl-C ends the game" % what)
    except AssertionError as error:
        expect(False, "%s: %s" % (what, error))
    finally:
        term.close()


def not_asked(what, **terminal):
    term = PtyTerminal(BINARY, **terminal)
    try:
        term.wait_for(b"Name:")
        term.pump(0.3)
        expect(QUESTION not in term.output, "%s: nothing asked" % what)
        term.type(b"\x03")
        term.finish()
    except AssertionError as error:
        expect(False, "%s: %s" % (what, error))
    finally:
        term.close()


if __name__ == "__main__":
    drawn("a terminal that draws them two cells wide", wide=True, answers=True, frames=False)
    drawn("a terminal that draws them one cell wide", wide=False, answers=True, frames=True)
    drawn("a terminal that never answers", wide=True, answers=False, frames=True)
    not_asked("--ascii", args=["--ascii"])
    not_asked("a locale without UTF-8", env={"LANG": "C"})
    finish()
