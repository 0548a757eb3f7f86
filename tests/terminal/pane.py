"""Drives the real program in a tmux pane and reads its screen cell by cell."""

import os
import re
import shutil
import subprocess
import tempfile
import time

# The terminal's colour numbers back to the PC's (1 blue, 4 red, 6 brown).
CURSES_TO_PC = {0: 0, 1: 4, 2: 2, 3: 6, 4: 1, 5: 5, 6: 3, 7: 7}


def pc_colour(n):
    return CURSES_TO_PC[n & 7] + (8 if n >= 8 else 0)


class Cell:
    __slots__ = ("ch", "fg", "bg", "blink", "bold")

    def __init__(self, ch=" ", fg=7, bg=0, blink=False, bold=False):
        self.ch, self.fg, self.bg, self.blink, self.bold = ch, fg, bg, blink, bold

    def colours(self):
        return (self.fg + (16 if self.blink else 0), self.bg)


def parse_screen(text):
    """Rows of Cells from `tmux capture-pane -e` output."""
    rows = []
    fg, bg, blink, bold = 7, 0, False, False
    for line in text.split("\n"):
        row = []
        i = 0
        while i < len(line):
            if line[i] == "\x1b" and line[i + 1 : i + 2] == "[":
                m = re.match(r"\x1b\[([0-9;]*)m", line[i:])
                if not m:
                    i += 1
                    continue
                codes = [int(c) if c else 0 for c in m.group(1).split(";")]
                k = 0
                while k < len(codes):
                    c = codes[k]
                    if c == 0:
                        fg, bg, blink, bold = 7, 0, False, False
                    elif c == 1:
                        bold = True
                    elif c == 5:
                        blink = True
                    elif c == 22:
                        bold = False
                    elif c == 25:
                        blink = False
                    elif 30 <= c <= 37:
                        fg = pc_colour(c - 30)
                    elif 90 <= c <= 97:
                        fg = pc_colour(c - 90 + 8)
                    elif c == 39:
                        fg = 7
                    elif 40 <= c <= 47:
                        bg = pc_colour(c - 40)
                    elif 100 <= c <= 107:
                        bg = pc_colour(c - 100 + 8) & 7
                    elif c == 49:
                        bg = 0
                    elif c in (38, 48) and k + 2 < len(codes) and codes[k + 1] == 5:
                        if c == 38:
                            fg = pc_colour(codes[k + 2])
                        else:
                            bg = pc_colour(codes[k + 2]) & 7
                        k += 2
                    k += 1
                i += len(m.group(0))
                continue
            row.append(Cell(line[i], fg, bg, blink, bold))
            i += 1
        rows.append(row)
    return rows


class Pane:
    opened = 0

    def __init__(self, binary, cols=80, rows=25, term="tmux-256color", lang="C.UTF-8", args=""):
        # A server of its own for each pane: the last one may still be going away.
        Pane.opened += 1
        self.socket = "blackjack-e2e-%d-%d" % (os.getpid(), Pane.opened)
        self.work = tempfile.mkdtemp()
        self.binary = os.path.abspath(binary)
        env = "env -i PATH=/usr/bin:/bin HOME=%s TERM=%s LANG=%s" % (self.work, term, lang)
        self.tmux("-f", "/dev/null", "new-session", "-d", "-s", "game", "-x", str(cols), "-y", str(rows),
                  env + " bash --norc --noprofile")
        self.tmux("set-option", "-t", "game", "status", "off")
        time.sleep(0.3)
        cmd = ("stty -g > {w}/before; printf 'USER SCREEN\\n'; {b} {a}; echo $? > {w}/rc; "
               "stty -g > {w}/after").format(w=self.work, b=self.binary, a=args)
        self.keys(cmd, "Enter")

    def tmux(self, *args):
        return subprocess.run(["tmux", "-L", self.socket] + list(args), check=True,
                              capture_output=True, text=True).stdout

    def close(self):
        subprocess.run(["tmux", "-L", self.socket, "kill-server"], capture_output=True)
        shutil.rmtree(self.work, ignore_errors=True)

    def keys(self, *keys):
        self.tmux("send-keys", "-t", "game", *keys)

    def literal(self, text):
        self.tmux("send-keys", "-t", "game", "-l", text)

    def text(self):
        return self.tmux("capture-pane", "-p", "-N", "-t", "game").split("\n")

    def cells(self):
        return parse_screen(self.tmux("capture-pane", "-p", "-N", "-e", "-t", "game"))

    def row(self, r):
        lines = self.text()
        return lines[r - 1] if r - 1 < len(lines) else ""

    def at(self, r, c, n):
        return self.row(r).ljust(80)[c - 1 : c - 1 + n]

    def wait_for(self, text, limit=15.0):
        end = time.time() + limit
        while time.time() < end:
            if any(text in line for line in self.text()):
                return
            time.sleep(0.05)
        raise AssertionError("never saw %r; screen:\n%s" % (text, "\n".join(self.text())))

    def wait_any(self, texts, limit=15.0):
        end = time.time() + limit
        while time.time() < end:
            screen = "\n".join(self.text())
            for t in texts:
                if t in screen:
                    return t
            time.sleep(0.05)
        raise AssertionError("never saw any of %r; screen:\n%s" % (texts, "\n".join(self.text())))

    def settle(self, quiet=1.5, limit=30.0):
        """Waits until the screen has not changed for `quiet` seconds."""
        end = time.time() + limit
        last, since = None, time.time()
        while time.time() < end:
            now = self.tmux("capture-pane", "-p", "-N", "-e", "-t", "game")
            if now != last:
                last, since = now, time.time()
            elif time.time() - since >= quiet:
                return
            time.sleep(0.05)
        raise AssertionError("the screen never settled")

    def exited(self, limit=10.0):
        end = time.time() + limit
        path = os.path.join(self.work, "after")
        while time.time() < end:
            if os.path.exists(path) and os.path.getsize(path) > 0:
                return int(open(os.path.join(self.work, "rc")).read())
            time.sleep(0.05)
        raise AssertionError("the game did not end")

    def restored(self, user_screen=True):
        """The terminal's settings as they were, and the user's screen back
        (on a terminal that has a second screen to play on)."""
        before = open(os.path.join(self.work, "before")).read()
        after = open(os.path.join(self.work, "after")).read()
        assert before == after, "terminal settings changed"
        if user_screen:
            assert any("USER SCREEN" in line for line in self.text()), "the user's screen did not come back"

    def pid(self):
        out = subprocess.run(["pgrep", "-f", "^" + self.binary + "$"], capture_output=True, text=True).stdout
        return int(out.split()[0]) if out.split() else None


def run_scenario(name, fn, failures, binary, **pane_args):
    """Runs fn(pane) on a fresh pane; a failure is printed with the screen
    and its name added to `failures`."""
    pane = Pane(binary, **pane_args)
    try:
        fn(pane)
        print("PASS", name)
    except AssertionError as error:
        print("FAIL", name, error)
        print("\n".join(pane.text()))
        failures.append(name)
    finally:
        pane.close()
