#!/usr/bin/env python3
"""The real program on a pseudo-terminal that plays an xterm: a window smaller
than the table is asked to grow to at least 80x25 (ESC [ 8 ; rows ; cols t),
once, and is given its own size back however the game ends, at Ctrl-Z
(growing again when the game goes on) and by the stall watchdog. A terminal
that does not grow shows the size message; inside tmux or screen, in a
window large enough, or in Konsole (which says it grew and did not), nothing
is asked."""

import os
import select
import signal
import subprocess
import sys
import time

from conditions_test import WRITE_CALL, in_write
from pty_terminal import PtyTerminal, set_size
from verdicts import expect, finish

BINARY = os.path.abspath(sys.argv[1])
NAME = b"Player's Name:"
SMALL = b"please make it larger"


def run(check, **terminal):
    term = PtyTerminal(BINARY, **terminal)
    try:
        check(term)
    except AssertionError as error:
        expect(False, "%s %r: %s" % (check.__name__, terminal, error))
    finally:
        term.close()


def grows_and_gets_its_size_back(rows, cols, asked):
    def check(term):
        term.wait_for(NAME)
        expect(term.resizes == [asked], "%dx%d asks once for %r: %r" % (cols, rows, asked, term.resizes))
        expect(SMALL not in term.output, "%dx%d: the table, not the size message" % (cols, rows))
        term.type(b"\x03")
        status = term.finish()
        expect(status == 130, "Ctrl-C ends the game: %d" % status)
        expect(term.resizes == [asked, (rows, cols)], "%dx%d given back at the end: %r" % (cols, rows, term.resizes))
    return check


def made_larger(term):
    """A window the player makes larger than the game asked keeps its size."""
    term.wait_for(NAME)
    set_size(term.master, 40, 120)
    term.pump(0.5)
    term.type(b"\x03")
    term.finish()
    expect(term.resizes == [(25, 80)], "the player's size kept at the end: %r" % term.resizes)


def does_not_grow(term):
    term.wait_for(SMALL)
    expect(term.resizes == [(25, 80)], "asked once: %r" % term.resizes)
    term.type(b"q")
    status = term.finish()
    expect(status == 0, "Q leaves at the size message: %d" % status)
    expect(term.resizes == [(25, 80), (24, 80)], "the size given back: %r" % term.resizes)


def suspended(term):
    term.wait_for(NAME)
    shown = len(term.output)
    term.type(b"\x1a")
    end = time.time() + 5
    while not term.stopped() and time.time() < end:
        term.pump(0.05)
    term.pump(0.2)
    expect(term.stopped(), "Ctrl-Z stops the game")
    expect(term.resizes == [(25, 80), (24, 80)], "given back at Ctrl-Z: %r" % term.resizes)
    term.signal(signal.SIGCONT)  # fg
    end = time.time() + 5
    while len(term.resizes) < 3 and time.time() < end:
        term.pump(0.05)
    expect(term.resizes == [(25, 80), (24, 80), (25, 80)], "grown again after fg: %r" % term.resizes)
    term.pump(0.5)
    expect(SMALL not in term.output[shown:], "the table again after Ctrl-Z")
    term.signal(signal.SIGTERM)
    status = term.finish()
    expect(status == 128 + signal.SIGTERM, "SIGTERM ends the game: %d" % status)
    expect(term.resizes[3:] == [(24, 80)], "given back at SIGTERM: %r" % term.resizes)


def stalled(term):
    """Nobody reads the terminal: the watchdog's resets give the size back."""
    term.wait_for(NAME)
    game = term.game_pid()
    # From here on nobody reads. Each resize repaints the whole table, until
    # the terminal's buffers are full and the game waits in a write.
    for i in range(3000):
        set_size(term.slave, *((26, 81) if i % 2 == 0 else (25, 80)))
        time.sleep(0.005)
        if WRITE_CALL is None and i > 500 or WRITE_CALL and in_write(game):
            time.sleep(0.3)
            if WRITE_CALL is None or in_write(game):
                break
    else:
        raise AssertionError("the output never stalled")
    term.signal(signal.SIGTERM)
    try:
        status = term.proc.wait(10)
    except Exception:
        raise AssertionError("SIGTERM did not end a game whose output is stalled")
    expect(status == 128 + signal.SIGTERM, "the watchdog ends the game: %d" % status)
    sent = b""
    while select.select([term.master], [], [], 0.2)[0]:
        chunk = os.read(term.master, 65536)
        if not chunk:
            break
        sent += chunk
    expect(sent.endswith(b"\x1b[8;24;80t"), "the watchdog gives the size back: %r" % sent[-80:])


def nothing_asked(term):
    term.wait_for(NAME)
    term.pump(0.3)
    term.type(b"\x03")
    term.finish()
    expect(term.resizes == [], "nothing asked with %r at %r: %r" % (term.env.get("TERM"), term.size, term.resizes))


def inside_multiplexer(term):
    """A pane of tmux or a window of screen is theirs to size."""
    term.wait_for(SMALL)
    term.pump(0.3)
    term.type(b"q")
    term.finish()
    expect(term.resizes == [], "nothing asked inside %r: %r" % (term.env, term.resizes))


def konsole(term):
    """Konsole answers the request by making its grid 25 rows while the
    window keeps its height, which hides the top row: it is not asked, and
    shows the size message, as a terminal that ignores the request does. This
    pseudo-terminal would grow: only the environment tells it is Konsole."""
    term.wait_for(SMALL)
    term.pump(0.3)
    expect(term.resizes == [], "nothing asked of Konsole: %r" % term.resizes)
    expect(NAME not in term.output, "the size message, not the table")
    term.type(b"q")
    status = term.finish()
    expect(status == 0, "Q leaves at the size message: %d" % status)
    expect(term.resizes == [], "nothing given back to Konsole: %r" % term.resizes)


# Konsole's environment (it sets TERM=xterm-256color, as this terminal has).
KONSOLE = {"KONSOLE_VERSION": "221203", "KONSOLE_DBUS_SERVICE": ":1.50", "KONSOLE_DBUS_SESSION": "/Sessions/1"}


def started_from_konsole(term):
    """An xterm started from a Konsole tab carries Konsole's variables on in
    its own environment and in its shell's: it is asked, as any xterm."""
    term.wait_for(NAME)
    expect(term.resizes == [(25, 80)], "a terminal started from Konsole asked to grow: %r" % term.resizes)
    term.type(b"\x03")
    term.finish()
    expect(term.resizes == [(25, 80), (24, 80)], "given back at the end: %r" % term.resizes)


if len(sys.argv) > 2 and sys.argv[2] == "--started-from-konsole":
    # This process is the terminal, started with Konsole's variables.
    run(started_from_konsole, rows=24, env=KONSOLE)
    finish()

if __name__ == "__main__":
    for rows, cols, asked in [(24, 80, (25, 80)), (20, 60, (25, 80)), (24, 132, (25, 132)), (30, 79, (30, 80))]:
        run(grows_and_gets_its_size_back(rows, cols, asked), rows=rows, cols=cols)
    run(made_larger, rows=24)
    run(does_not_grow, rows=24, grows=False)
    run(suspended, rows=24)
    run(stalled, rows=24)
    run(nothing_asked, rows=25, cols=80)
    run(nothing_asked, rows=40, cols=120)
    for env in ({"TMUX": "/tmp/tmux-0/default,1,0"}, {"STY": "1.pts-0.host"}, {"TERM": "screen-256color"},
                {"TERM": "tmux-256color"}):
        run(inside_multiplexer, rows=24, env=env)
    run(konsole, rows=24, env=KONSOLE)
    child = subprocess.run([sys.executable, __file__, BINARY, "--started-from-konsole"], env=dict(os.environ, **KONSOLE),
                           capture_output=True, text=True)
    sys.stdout.write(child.stdout + child.stderr)
    expect(child.returncode == 0, "a terminal started from Konsole: the check passes")
    finish()
