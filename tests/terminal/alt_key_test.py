#!/usr/bin/env python3
"""Alt and a letter, straight from a pseudo-terminal as xterm would send it
(Escape, then the letter): one extended key, which the name field does not
take. The game never asks xterm to send Alt as an eighth bit instead."""

import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time

BINARY = os.path.abspath(sys.argv[1])


def read_until(fd, out, text, limit=10.0):
    end = time.time() + limit
    while time.time() < end:
        if text in out:
            return out
        ready, _, _ = select.select([fd], [], [], 0.05)
        if ready:
            try:
                out += os.read(fd, 65536)
            except OSError:
                break
    if text not in out:
        raise AssertionError("never saw %r in %r" % (text, out[-400:]))
    return out


def main():
    pid, fd = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.execve(BINARY, [BINARY], {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color", "LANG": "C.UTF-8"})
    try:
        out = read_until(fd, b"", b"Player's Name:")
        os.write(fd, b"ab\x1bxc")
        out = read_until(fd, out, b"abc_")
        assert b"\x1b[?1034h" not in out, "the game switched xterm's meta mode"
        print("PASS")
    finally:
        os.kill(pid, signal.SIGTERM)
        os.waitpid(pid, 0)


if __name__ == "__main__":
    try:
        main()
    except AssertionError as error:
        print("FAIL", error)
        sys.exit(1)
