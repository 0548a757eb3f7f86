#!/usr/bin/env python3
"""The real program killed by the signals that end it at once (an abort, a
fault): the terminal is given back as every other ending gives it (no mouse
reports, the cursor shown, the user's screen, the line's settings, the
window's own size), and the program still dies of that signal, core and
all, as a shell or a debugger expects."""

import os
import pty
import re
import resource
import signal
import subprocess
import sys
import tempfile
import termios
import time

from conditions_test import EXIT_FLAGS, flags, to_deal_prompt
from pane import Pane
from pty_terminal import PtyTerminal
from verdicts import expect, finish

BINARY = os.path.abspath(sys.argv[1])

# Runs the game as its child, in a folder of its own with cores allowed, and
# writes how it ended: "signal N core C" or "exit N". A shell's $? says 134
# for both an abort and exit(134); only the wait status tells them apart.
REPORTER = """#!/usr/bin/env python3
import os, resource, sys
game, report, work = sys.argv[1:4]
soft, hard = resource.getrlimit(resource.RLIMIT_CORE)
resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))
pid = os.fork()
if pid == 0:
    os.chdir(work)
    os.execv(game, [game])
_, status = os.waitpid(pid, 0)
with open(report, "w") as f:
    if os.WIFSIGNALED(status):
        f.write("signal %d core %d" % (os.WTERMSIG(status), os.WCOREDUMP(status)))
    else:
        f.write("exit %d" % os.WEXITSTATUS(status))
sys.exit(128 + os.WTERMSIG(status) if os.WIFSIGNALED(status) else os.WEXITSTATUS(status))
"""

FATAL = [signal.SIGABRT, signal.SIGSEGV, signal.SIGBUS, signal.SIGFPE, signal.SIGILL]


def cores_kept():
    """A core lands in the dying program's folder only where the kernel
    writes it to a file there, and no core limit forbids it."""
    with open("/proc/sys/kernel/core_pattern") as f:
        pattern = f.read().strip()
    return not pattern.startswith("|") and "/" not in pattern and resource.getrlimit(resource.RLIMIT_CORE)[1] != 0


class Reporter:
    def __init__(self):
        self.dir = tempfile.mkdtemp()
        self.path = os.path.join(self.dir, "report")
        self.work = os.path.join(self.dir, "work")
        os.mkdir(self.work)
        self.script = os.path.join(self.dir, "reporter")
        with open(self.script, "w") as f:
            f.write(REPORTER)
        os.chmod(self.script, 0o755)
        self.args = (BINARY, self.path, self.work)

    def ended(self, limit=10.0):
        end = time.time() + limit
        while time.time() < end:
            if os.path.exists(self.path) and os.path.getsize(self.path) > 0:
                return open(self.path).read()
            time.sleep(0.05)
        raise AssertionError("the game did not end")

    def close(self):
        subprocess.run(["rm", "-rf", self.dir])


def died_of(reporter, signo):
    how = reporter.ended()
    name = signal.Signals(signo).name
    killed = how.startswith("signal %d " % signo)
    expect(killed, "%s: the program dies of the signal itself: %s" % (name, how))
    if killed and cores_kept():
        expect(how.endswith("core 1"), "%s: its core is dumped: %s" % (name, how))


def game_pid(pgrp=None):
    for _ in range(100):
        command = ["pgrep", "-f", "^" + BINARY + "$"] + (["-g", str(pgrp)] if pgrp else [])
        out = subprocess.run(command, capture_output=True, text=True).stdout.split()
        if out:
            return int(out[0])
        time.sleep(0.05)
    raise AssertionError("the game is not running")


def in_tmux(signo):
    """tmux's own view of its modes after the signal: tmux keeps them per
    pane, whatever the bytes, so a mode left on shows here."""
    name = signal.Signals(signo).name
    reporter = Reporter()
    pane = Pane(reporter.script, args=" ".join(reporter.args))
    try:
        to_deal_prompt(pane)
        on = flags(pane, ["mouse_any_flag", "alternate_on", "cursor_flag"])
        expect(on == {"mouse_any_flag": "1", "alternate_on": "1", "cursor_flag": "0"},
               "%s: the game's modes are on before it: %r" % (name, on))
        os.kill(game_pid(), signo)
        died_of(reporter, signo)
        pane.exited()
        after = flags(pane, list(EXIT_FLAGS))
        expect(after == EXIT_FLAGS, "%s: the modes given back: %r" % (name, after))
        before_line = open(os.path.join(pane.work, "before")).read()
        after_line = open(os.path.join(pane.work, "after")).read()
        expect(before_line == after_line, "%s: the line's settings as they were" % name)
        expect(any("USER SCREEN" in line for line in pane.text()), "%s: the user's screen back" % name)
    except AssertionError as error:
        expect(False, "%s in tmux: %s\n%s" % (name, error, "\n".join(pane.text())))
    finally:
        pane.close()
        reporter.close()


# What the bytes after the signal must hold, in this order: the mouse's
# reports off, the keyboard's and the wheel's modes as the shell had them,
# the cursor shown, the user's screen, and the window's own 24 rows.
GIVEN_BACK = [rb"\x1b\[\?1003l", rb"\x1b\[<u", rb"\x1b\[\?1007h", rb"\x1b\[\?25h", rb"\x1b\[\?1049l",
              rb"\x1b\[8;24;80t"]


def fresh_line_settings():
    """The settings of a new pseudo-terminal, as the game's was before it."""
    master, slave = pty.openpty()
    try:
        return termios.tcgetattr(slave)
    finally:
        os.close(master)
        os.close(slave)


def on_a_pty(signo):
    """An xterm's part: a window of 24 rows that the game grows to 25, with
    every byte the game sends read."""
    name = signal.Signals(signo).name
    reporter = Reporter()
    term = PtyTerminal(reporter.script, rows=24, args=reporter.args)
    try:
        term.wait_for(b"Player's Name:")
        term.pump(0.3)
        expect(term.resizes == [(25, 80)], "%s: the window asked to grow: %r" % (name, term.resizes))
        shown = len(term.output)
        os.kill(game_pid(term.game_pid()), signo)
        term.finish()
        died_of(reporter, signo)
        sent = term.output[shown:]
        missing, at = [], 0
        for reset in GIVEN_BACK:
            m = re.compile(reset).search(sent, at)
            if m:
                at = m.end()
            else:
                missing.append(reset)
        expect(not missing, "%s: the resets sent, in order (missing %r of %r)" % (name, missing, sent[-160:]))
        expect(termios.tcgetattr(term.slave) == fresh_line_settings(), "%s: the line's settings as they were" % name)
    except AssertionError as error:
        expect(False, "%s on a pty: %s" % (name, error))
    finally:
        term.close()
        reporter.close()


# The moments of the start at which a death has changed part of the
# terminal only: the question about the characters' width asked (the
# cursor hidden, the screen the game's), and the window asked to grow (its
# size too). What was changed is given back; what was not is left alone
# (no keyboard entry popped that the game never pushed).
EARLY = [
    ("the width asked", rb"\x1b\[6n", [rb"\x1b\[\?25h", rb"\x1b\[\?1049l"], [rb"\x1b\[<u", rb"\x1b\[8;"]),
    ("the window asked to grow", rb"\x1b\[8;25;80t", [rb"\x1b\[\?25h", rb"\x1b\[\?1049l", rb"\x1b\[8;24;80t"],
     [rb"\x1b\[<u"]),
]


def early_on_a_pty(signo, moment, trigger, given_back, left_alone):
    """A terminal that neither answers the question nor grows, so that the
    game waits at each step; the signal comes as soon as the step is seen."""
    name = "%s at %s" % (signal.Signals(signo).name, moment)
    for attempt in range(3):
        reporter = Reporter()
        term = PtyTerminal(reporter.script, rows=24, args=reporter.args, answers=False, grows=False)
        try:
            end = time.time() + 10
            while not re.search(trigger, term.output) and time.time() < end:
                term.pump(0.002)
            assert re.search(trigger, term.output), "the step is not reached: %r" % term.output[-160:]
            # The game is the child of the reporter, which leads the job in front.
            with open("/proc/%d/task/%d/children" % ((term.game_pid(),) * 2)) as f:
                os.kill(int(f.read().split()[0]), signo)
            shown = len(term.output)
            term.finish()
            died_of(reporter, signo)
            if b"\x1b[>0u" in term.output[:shown]:
                continue  # the game was past the step already: try again
            sent = term.output[shown:]
            missing = [reset for reset in given_back if not re.search(reset, sent)]
            expect(not missing, "%s: the resets sent (missing %r of %r)" % (name, missing, sent))
            wrong = [reset for reset in left_alone if re.search(reset, sent)]
            expect(not wrong, "%s: nothing sent that undoes what was not done (%r in %r)" % (name, wrong, sent))
            expect(termios.tcgetattr(term.slave) == fresh_line_settings(), "%s: the line's settings as they were" % name)
            return
        except AssertionError as error:
            expect(False, "%s on a pty: %s" % (name, error))
            return
        finally:
            term.close()
            reporter.close()
    expect(False, "%s: the signal never came in time" % name)


if __name__ == "__main__":
    if not cores_kept():
        print("cores are not written to files here: the core's part is not checked")
    for signo in FATAL:
        in_tmux(signo)
    for signo in (signal.SIGABRT, signal.SIGSEGV):
        on_a_pty(signo)
        for moment in EARLY:
            early_on_a_pty(signo, *moment)
    finish()
