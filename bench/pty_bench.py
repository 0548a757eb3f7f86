#!/usr/bin/env python3
"""The real program on a pseudo-terminal of its own (80x25, TERM
xterm-256color, UTF-8): the start-up time to the first screen, and the time
from a key written to the terminal until the game's answer arrives, without a
terminal emulator's own time in between.

Usage: pty_bench.py BINARY"""

import fcntl
import os
import pty
import select
import signal
import statistics
import struct
import sys
import termios
import time

FIRST_SCREEN = b"Player's Name:"


def spawn(binary):
    pid, fd = pty.fork()
    if pid == 0:
        os.execve(binary, [binary], {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color", "LANG": "C.UTF-8"})
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, fd


def read_until(fd, needle, limit=10.0):
    """Reads until `needle` has been seen; returns the moment it arrived."""
    seen = b""
    end = time.monotonic() + limit
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], 0.5)
        if ready:
            seen += os.read(fd, 65536)
            if needle in seen:
                return time.monotonic()
    raise SystemExit("never saw %r" % needle)


def drain(fd, quiet=0.2):
    while select.select([fd], [], [], quiet)[0]:
        os.read(fd, 65536)


def stop(pid, fd):
    os.kill(pid, signal.SIGTERM)
    try:
        while True:
            os.read(fd, 65536)
    except OSError:
        pass
    os.waitpid(pid, 0)
    os.close(fd)


def startup(binary, runs=10):
    times = []
    for _ in range(runs):
        t0 = time.monotonic()
        pid, fd = spawn(binary)
        times.append(read_until(fd, FIRST_SCREEN) - t0)
        stop(pid, fd)
    ms = sorted(t * 1000 for t in times)
    print("start-up to the first screen (the setup's \"Player's Name:\" on the pseudo-terminal), %d runs: "
          "median %.1f ms, best %.1f ms, worst %.1f ms" % (runs, statistics.median(ms), ms[0], ms[-1]))


def key_latency(binary, samples=200):
    """Name-field keys at the setup: the first byte of the answer, and its end."""
    pid, fd = spawn(binary)
    read_until(fd, FIRST_SCREEN)
    drain(fd)
    first, whole = [], []
    for i in range(samples):
        t0 = time.monotonic()
        os.write(fd, b"a" if i % 2 == 0 else b"\x7f")
        select.select([fd], [], [], 5)
        t1 = time.monotonic()
        os.read(fd, 65536)
        last = time.monotonic()
        while select.select([fd], [], [], 0.02)[0]:
            os.read(fd, 65536)
            last = time.monotonic()
        first.append(t1 - t0)
        whole.append(last - t0)
    stop(pid, fd)
    f = sorted(x * 1000 for x in first)
    w = sorted(x * 1000 for x in whole)
    print("key to the game's answer on the pseudo-terminal, %d keys: first byte median %.2f ms "
          "(90th percentile %.2f ms), whole answer median %.2f ms"
          % (samples, statistics.median(f), f[int(0.9 * len(f)) - 1], statistics.median(w)))


if __name__ == "__main__":
    startup(sys.argv[1])
    key_latency(sys.argv[1])
