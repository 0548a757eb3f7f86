#!/usr/bin/env python3
"""The real program on pseudo-terminals of its own (80x25, TERM
xterm-256color, UTF-8), beside two anchors measured in the same run: `less`
on a small file and the project's minimal ncursesw program. The programs
take turns, so that the machine's load falls on all of them alike; every
figure is given beside its anchor and as a ratio.

- wake-ups while waiting for a key, 10 s: voluntary context switches
  (/proc/PID/status), a count that a process asleep in one wait never raises;
- key to the first byte of the answer: a key written to the terminal, until
  the first byte of the echo arrives (median and 90th percentile);
- start-up to the first full screen, above the harness's own floor (the same
  start of a program that prints one line).

Usage: pty_bench.py GAME MINIMAL_CURSES"""

import fcntl
import os
import pty
import select
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time

ENV = {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color", "LANG": "C.UTF-8", "LESSHISTFILE": "-"}


class Program:
    def __init__(self, name, argv, ready, first_key=b""):
        self.name, self.argv, self.ready, self.first_key = name, argv, ready, first_key

    def spawn(self):
        """Starts the program on a new pseudo-terminal of 80x25 (the size set
        before it starts, so that no resize can come before it listens for
        one); returns the process and the terminal's other end. A session
        of its own, through vfork: the harness costs little next to the
        programs measured."""
        master, slave = pty.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        proc = subprocess.Popen(self.argv, stdin=slave, stdout=slave, stderr=slave, env=ENV,
                                start_new_session=True)
        os.close(slave)
        return proc, master


def read_until(fd, needle, limit=10.0):
    """Reads until `needle` has been seen; returns the moment it arrived.
    Where the cursor is, it answers as a terminal would: each question one
    column on from the last, as where a character is drawn one cell wide."""
    seen = b""
    asked = 0
    end = time.monotonic() + limit
    while time.monotonic() < end:
        if select.select([fd], [], [], 0.5)[0]:
            try:
                seen += os.read(fd, 65536)
            except OSError:
                break
            while seen.count(b"\x1b[6n") > asked:
                asked += 1
                os.write(fd, b"\x1b[1;%dR" % asked)
            if needle in seen:
                return time.monotonic()
    raise SystemExit("never saw %r" % needle)


def drain(fd, quiet=0.2):
    while select.select([fd], [], [], quiet)[0]:
        os.read(fd, 65536)


def stop(proc, fd):
    proc.terminate()
    try:
        while os.read(fd, 65536):
            pass
    except OSError:
        pass
    proc.wait()
    os.close(fd)


def wake_ups(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                return int(line.split()[1])
    return 0


def ms(values):
    return sorted(v * 1000 for v in values)


def p90(sorted_values):
    return sorted_values[int(0.9 * len(sorted_values)) - 1]


def game_to_deal_commands(fd, mouse):
    for answer, prompt in ((b"Bo\r", b"Bankroll amount"), (b"1000\r", b"Pause interval"),
                           (b"1", b"Parameters okay?"), (b"Y", b"mouse")):
        os.write(fd, answer)
        read_until(fd, prompt)
    os.write(fd, mouse)
    read_until(fd, b"card backs")
    os.write(fd, b"N")
    read_until(fd, b"choose command - ", 20)


def waiting(programs, game, seconds=10.0):
    """Everyone waits for a key at once, for the same 10 s."""
    places = [(p.name + " at its prompt", p, None) for p in programs]
    places += [(game.name + " at the deal commands", game, b"N"),
               (game.name + " at the deal commands with the mouse", game, b"Y")]
    opened = []
    for where, program, mouse in places:
        proc, fd = program.spawn()
        read_until(fd, program.ready)
        if mouse is not None:
            game_to_deal_commands(fd, mouse)
        opened.append((where, proc, fd))
    time.sleep(0.5)
    for _, _, fd in opened:
        drain(fd, 0.05)
    before = [wake_ups(proc.pid) for _, proc, _ in opened]
    time.sleep(seconds)
    after = [wake_ups(proc.pid) for _, proc, _ in opened]
    print("wake-ups while waiting for a key, %.0f s, all side by side (goal: 0, as the anchors):" % seconds)
    for (where, proc, fd), b, a in zip(opened, before, after):
        print("  %-48s %d" % (where, a - b))
        stop(proc, fd)


def key_latency(programs, samples=200):
    """Keys that each program echoes ('a', then Backspace), the programs in turn."""
    opened = []
    for program in programs:
        proc, fd = program.spawn()
        read_until(fd, program.ready)
        if program.first_key:
            os.write(fd, program.first_key)
        drain(fd)
        opened.append((program, proc, fd, []))
    for i in range(samples):
        for program, proc, fd, first in opened:
            t0 = time.monotonic()
            os.write(fd, b"a" if i % 2 == 0 else b"\x7f")
            select.select([fd], [], [], 5)
            first.append(time.monotonic() - t0)
            drain(fd, 0.01)
    result = {}
    for program, proc, fd, first in opened:
        stop(proc, fd)
        f = ms(first)
        result[program.name] = (statistics.median(f), p90(f))
    return result


def startup(programs, floor, runs=30):
    """Start to the first full screen, the programs in turn, and the floor:
    the same start of a program that prints one line. Noise only ever adds
    time, and on a shared machine it adds milliseconds to the median, so the
    figure to go by is each program's best run less the floor's best."""
    times = {p.name: [] for p in programs + [floor]}
    for _ in range(runs):
        for program in programs + [floor]:
            t0 = time.monotonic()
            proc, fd = program.spawn()
            times[program.name].append(read_until(fd, program.ready) - t0)
            stop(proc, fd)
    return {name: (statistics.median(ms(t)), ms(t)[0]) for name, t in times.items()}


def main():
    game_binary, minimal_binary = sys.argv[1], sys.argv[2]
    small = tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False)
    small.write("".join("a line of a small file, number %d\n" % n for n in range(1, 11)))
    small.close()
    game = Program("the game", [os.path.abspath(game_binary)], b"Player's Name:")
    less = Program("less", ["/usr/bin/less", small.name], b"(END)", first_key=b"/")
    minimal = Program("minimal ncursesw", [os.path.abspath(minimal_binary)], b"Your key:")
    floor = Program("floor", ["/bin/echo", "ready"], b"ready")
    programs = [game, less, minimal]
    try:
        waiting(programs, game)
        print()
        lat = key_latency(programs)
        print("key to the first byte of the answer, 200 keys each (the game at its name field, less at its "
              "search prompt, the minimal program at its prompt):")
        for name, (median, high) in lat.items():
            print("  %-20s median %.3f ms, 90th percentile %.3f ms" % (name, median, high))
        g, l = lat["the game"], lat["less"]
        print("  the game against less: median %.2f x (goal 1.2), 90th percentile %.2f x (goal 1.5)"
              % (g[0] / l[0], g[1] / l[1]))
        print()
        start = startup(programs, floor)
        floor_median, floor_best = start["floor"]
        print("start-up to the first full screen, 30 runs each, above the floor (the same start of echo: "
              "best %.2f ms, median %.2f ms):" % (floor_best, floor_median))
        for name in (p.name for p in programs):
            median, best = start[name]
            print("  %-20s best %.2f ms, median %.2f ms" % (name, best - floor_best, median - floor_median))
        g, l = start["the game"], start["less"]
        print("  the game against less: best %.2f x (goal 3); the medians, noisier: %.2f x"
              % ((g[1] - floor_best) / max(l[1] - floor_best, 0.01),
                 (g[0] - floor_median) / max(l[0] - floor_median, 0.01)))
    finally:
        os.unlink(small.name)


if __name__ == "__main__":
    main()
