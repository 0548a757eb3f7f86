#!/usr/bin/env python3
"""The real program in tmux at 80x25: CPU use while it waits for a key, the
time from a key written to the terminal until the changed screen can be read
back, and its peak memory after a few deals.

Usage: terminal_bench.py BINARY"""

import os
import statistics
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "terminal"))
from pane import Pane  # noqa: E402

TICKS = os.sysconf("SC_CLK_TCK")


def cpu_sample(pid):
    """CPU time so far: (utime + stime in seconds from /proc/PID/stat,
    nanoseconds run from /proc/PID/schedstat, voluntary context switches)."""
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    ticks = int(fields[11]) + int(fields[12])  # utime, stime: fields 14 and 15
    with open("/proc/%d/schedstat" % pid) as f:
        run_ns = int(f.read().split()[0])
    switches = 0
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches:"):
                switches = int(line.split()[1])
    return ticks / TICKS, run_ns, switches


def idle_cpu(pane, pid, where, seconds=5.0):
    pane.settle(0.6)
    t0, (s0, n0, w0) = time.monotonic(), cpu_sample(pid)
    time.sleep(seconds)
    t1, (s1, n1, w1) = time.monotonic(), cpu_sample(pid)
    wall = t1 - t0
    print("idle CPU at %s: %.2f%% (/proc/PID/stat: %.0f ms of CPU in %.1f s; schedstat: %.2f ms; "
          "%.1f wake-ups a second)" % (where, 100.0 * (s1 - s0) / wall, 1000 * (s1 - s0), wall,
                                       (n1 - n0) / 1e6, (w1 - w0) / wall))


def screen(pane):
    return pane.tmux("capture-pane", "-p", "-N", "-t", "game")


def key_latency(pane, samples=40):
    """Name-field keys at the setup: 'a', then Backspace, and so on."""
    pane.settle(0.6)
    # What the measuring tools cost by themselves: reading back an unchanged screen.
    reads = []
    for _ in range(20):
        t0 = time.monotonic()
        screen(pane)
        reads.append(time.monotonic() - t0)
    lat = []
    for i in range(samples):
        before = screen(pane)
        t0 = time.monotonic()
        if i % 2 == 0:
            pane.literal("a")
        else:
            pane.keys("BSpace")
        while screen(pane) == before:
            if time.monotonic() - t0 > 5:
                raise SystemExit("the key never changed the screen")
        lat.append(time.monotonic() - t0)
        time.sleep(0.05)
    ms = sorted(x * 1000 for x in lat)
    print("key to changed screen (tmux send-keys, then capture-pane until it differs), %d keys: "
          "median %.1f ms, 90th percentile %.1f ms, best %.1f ms; one capture-pane alone takes %.1f ms"
          % (samples, statistics.median(ms), ms[int(0.9 * len(ms)) - 1], ms[0],
             1000 * statistics.median(reads)))


def setup(pane, mouse):
    pane.wait_for("Player's Name:")
    pane.literal("Bo")
    pane.keys("Enter")
    pane.wait_for("Bankroll amount, $ _")
    pane.literal("1000")
    pane.keys("Enter")
    pane.wait_for("Pause interval (1-9, seconds) : _")
    pane.literal("1")
    pane.wait_for("Parameters okay? (Y/N) :")
    pane.literal("Y")
    if pane.wait_any(["Do you wish the mouse to be active?", "No mouse driver detected"]).startswith("Do"):
        pane.literal(mouse)
    pane.wait_for("choose the card backs")
    pane.literal("N")
    pane.wait_for("choose command - ", 20)


def wait_gone(pane, text, limit=20.0):
    end = time.time() + limit
    while any(text in line for line in pane.text()):
        if time.time() > end:
            raise AssertionError("still showing %r" % text)
        time.sleep(0.05)


def play_deal(pane, first):
    """Bets 10 (or keeps the bet), stands, and waits for the next deal's prompt."""
    prompts = ["choose Hand 1 action", "choose Hand 2 action", "(STRIKE ANY KEY TO CONTINUE)"]
    pane.settle(0.6)
    pane.keys("Enter")
    if first:
        pane.wait_for("New bet = ? ")
        pane.literal("10")
        pane.keys("Enter")
    wait_gone(pane, "choose command - ")
    while True:
        seen = pane.wait_any(prompts + ["choose command - "], 40)
        if seen == "choose command - ":
            return
        pane.settle(1.2)
        pane.keys("Enter")
        wait_gone(pane, seen)


def peak_memory(pid):
    values = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, rest = line.partition(":")
            if key in ("VmHWM", "VmRSS"):
                values[key] = int(rest.split()[0])
    return values


def main():
    binary = sys.argv[1]
    pane = Pane(binary)
    try:
        pane.wait_for("Player's Name:")
        pid = pane.pid()
        idle_cpu(pane, pid, "the name prompt of the setup")
        key_latency(pane)
        pane.keys("C-u")
        for _ in range(3):
            pane.keys("BSpace")
        setup(pane, mouse="N")
        idle_cpu(pane, pid, "the deal commands")
        for i in range(5):
            play_deal(pane, first=i == 0)
        mem = peak_memory(pid)
        print("peak memory after 5 deals: %.1f MiB resident at most (VmHWM), %.1f MiB now (VmRSS)"
              % (mem["VmHWM"] / 1024, mem["VmRSS"] / 1024))
        pane.literal("Q")
        pane.exited()
    finally:
        pane.close()

    # With the mouse in use the wait loops also poll the pointer.
    pane = Pane(binary)
    try:
        pane.wait_for("Player's Name:")
        pid = pane.pid()
        setup(pane, mouse="Y")
        idle_cpu(pane, pid, "the deal commands with the mouse active")
        pane.literal("Q")
        pane.exited()
    finally:
        pane.close()


if __name__ == "__main__":
    main()
