#!/usr/bin/env python3
"""Bytes as a pseudo-terminal delivers them, at the name field: keys typed in
one burst answered in one frame, an escape sequence split over two writes
still one key, keys typed at the size message dropped, resizes between keys,
a raw 8-bit CSI that types nothing.
Then what the game asks the kernel between a key's arrival and its answer,
counted by strace: one read of the terminal, then the answer in one write."""

import fcntl
import os
import pty
import re
import select
import shutil
import signal
import struct
import sys
import tempfile
import termios
import time

BINARY = os.path.abspath(sys.argv[1])
ENV = {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color", "LANG": "C.UTF-8"}
FAILURES = []


class Game:
    """The game on a pseudo-terminal of 80x25; `argv` may put a tracer in front."""

    def __init__(self, argv):
        self.pid, self.fd = pty.fork()
        if self.pid == 0:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
            os.execve(argv[0], argv, ENV)
        self.out = b""

    def read_until(self, text, limit=10.0):
        """What arrived from now until `text` was seen in it."""
        start = len(self.out)
        end = time.time() + limit
        while text not in self.out[start:] and time.time() < end:
            if select.select([self.fd], [], [], 0.05)[0]:
                try:
                    self.out += os.read(self.fd, 65536)
                except OSError:
                    break
        got = self.out[start:]
        if text not in got:
            raise AssertionError("never saw %r in %r" % (text, got[-400:]))
        return got

    def quiet(self, seconds=0.3):
        """What arrives in `seconds`."""
        start = len(self.out)
        end = time.time() + seconds
        while time.time() < end:
            if select.select([self.fd], [], [], 0.05)[0]:
                self.out += os.read(self.fd, 65536)
        return self.out[start:]

    def write(self, data):
        os.write(self.fd, data)

    def resize(self, cols, rows):
        fcntl.ioctl(self.fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))

    def close(self, pid=None):
        try:
            os.kill(pid or self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            while os.read(self.fd, 65536):
                pass
        except OSError:
            pass
        os.waitpid(self.pid, 0)
        os.close(self.fd)


def scenario(fn):
    try:
        fn()
        print("PASS", fn.__name__)
    except AssertionError as error:
        print("FAIL", fn.__name__, error)
        FAILURES.append(fn.__name__)


@scenario
def bursts_split_sequences_and_resizes():
    game = Game([BINARY])
    try:
        game.read_until(b"Player's Name:")
        game.quiet()
        # Both keys of one write are read together, and answered in one frame.
        game.write(b"ab")
        answer = game.read_until(b"_")
        assert b"ab_" in answer, "a burst answered key by key: %r" % answer
        # Escape and "[" now, "D" later: one cursor key, which the field ignores.
        game.write(b"\x1b[")
        time.sleep(0.03)
        game.write(b"D")
        game.write(b"x")
        echo = game.read_until(b"x_")
        assert b"[" not in echo and b"D" not in echo, "the split sequence was typed: %r" % echo
        # Too small: the message, and the keys typed at it dropped.
        game.resize(60, 20)
        game.read_until(b"This one is 60x20: please make it larger.")
        game.write(b"zz")
        game.quiet()
        game.resize(80, 25)
        repaint = game.read_until(b"Player's Name:")
        repaint += game.quiet()
        assert b"Name: abx_" in repaint, "after the size message: %r" % repaint[-300:]
        # A resize between two keys, the terminal large enough all along.
        game.write(b"c")
        game.read_until(b"c_")
        game.resize(100, 30)
        game.read_until(b"Player's Name: abxc_")
        game.write(b"d")
        game.read_until(b"d_")
        game.resize(80, 25)
        game.read_until(b"Player's Name: abxcd_")
    finally:
        game.close()


@scenario
def a_raw_8_bit_introducer_types_nothing():
    """In a UTF-8 locale, a terminal sending 8-bit controls: a raw CSI and
    its parameters and final byte type nothing, as its 7-bit form would."""
    game = Game([BINARY])
    try:
        game.read_until(b"Player's Name:")
        game.quiet()
        game.write(b"a\x9b42~")
        game.write(b"b")
        game.read_until(b"b_")
        game.write(b"\x9b" b"1")
        time.sleep(0.1)
        game.write(b"5~c")
        game.read_until(b"c_")
        # A resize repaints the row whole: the name as the game holds it.
        game.resize(100, 30)
        repaint = game.read_until(b"Player's Name: ")
        repaint += game.quiet()
        assert b"Player's Name: abc_" in repaint, "the name: %r" % repaint[-300:]
    finally:
        game.close()


def calls_between_key_and_answer(log, pid):
    """For each wait that a key ended: the calls after it, up to the next wait."""
    waits = []
    current = None
    for line in open(log):
        fields = line.split(None, 1)
        if len(fields) < 2 or fields[0] != str(pid):
            continue
        call = fields[1]
        if call.startswith(("poll(", "ppoll(")):
            if current is not None:
                waits.append(current)
            current = [] if "{fd=0, revents=POLLIN" in call else None
            continue
        if current is not None:
            current.append(call.strip())
    return waits


@scenario
def a_key_costs_one_read_and_one_write():
    strace = shutil.which("strace")
    if not strace:
        print("SKIP no strace here")
        return
    work = tempfile.mkdtemp()
    log = os.path.join(work, "calls")
    game = Game([strace, "-f", "-qq", "-e", "trace=read,write,poll,ppoll,select,pselect6", "-o", log, BINARY])
    pid = None
    try:
        game.read_until(b"Player's Name:")
        game.quiet()
        for key, echo in ((b"a", b"a_"), (b"\x7f", b"_ "), (b"b", b"b_"), (b"\x7f", b"_ ")):
            game.write(key)
            game.read_until(echo)
            game.quiet(0.2)
        pid = int(open(log).readline().split()[0])
    finally:
        game.close(pid)
        waits = calls_between_key_and_answer(log, pid) if pid else []
        shutil.rmtree(work, ignore_errors=True)
    assert len(waits) >= 4, "the keys never woke a wait: %r" % waits
    for calls in waits[-4:]:
        writes = [i for i, c in enumerate(calls) if re.match(r"write\(1,", c)]
        assert len(writes) == 1, "the answer took %d writes: %r" % (len(writes), calls)
        before = calls[: writes[0]]
        assert len(before) == 1 and before[0].startswith("read("), \
            "calls between the key and its answer: %r" % before


if __name__ == "__main__":
    sys.exit(1 if FAILURES else 0)
