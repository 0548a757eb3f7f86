"""Drives the real program in a tmux pane and reads its screen cell by cell."""

import os
import re
import shutil
import subprocess
import tempfile
import time

# The terminal's colour numbers back to the PC's (1 blue, 4 red, 6 brown).
CURSES_TO_PC = {0: 0, 1: 4, 2: 2, 3: 6, 4: 1, 5: 5, 6: 3, 7: 7}


# The PC's sixteen colours, in the PC's order.
PC_RGB = [(0x00, 0x00, 0x00), (0x00, 0x00, 0xAA), (0x00, 0xAA, 0x00), (0x00, 0xAA, 0xAA),
          (0xAA, 0x00, 0x00), (0xAA, 0x00, 0xAA), (0xAA, 0x55, 0x00), (0xAA, 0xAA, 0xAA),
          (0x55, 0x55, 0x55), (0x55, 0x55, 0xFF), (0x55, 0xFF, 0x55), (0x55, 0xFF, 0xFF),
          (0xFF, 0x55, 0x55), (0xFF, 0x55, 0xFF), (0xFF, 0xFF, 0x55), (0xFF, 0xFF, 0xFF)]


def rgb_256(index):
    """The red, green and blue of one of the 256 colours from 16 up."""
    if index >= 232:
        return (8 + 10 * (index - 232),) * 3
    levels = [0, 95, 135, 175, 215, 255]
    i = index - 16
    return (levels[i // 36], levels[i // 6 % 6], levels[i % 6])


def nearest_256(rgb):
    return min(range(16, 256), key=lambda i: sum((a - b) ** 2 for a, b in zip(rgb, rgb_256(i))))


# The 256 colours that stand for the PC's, and the PC's exact values.
FROM_256 = {nearest_256(rgb): pc for pc, rgb in enumerate(PC_RGB)}
FROM_RGB = {rgb: pc for pc, rgb in enumerate(PC_RGB)}


def pc_colour(n):
    if n >= 16:
        return FROM_256[n]
    return CURSES_TO_PC[n & 7] + (8 if n >= 8 else 0)


class Cell:
    """A cell as tmux shows it: the PC's colours, and the codes that set them
    as sent ("97", "38;5;231", "38;2;255;255;255"; None for the default)."""
    __slots__ = ("ch", "fg", "bg", "blink", "bold", "fgcode", "bgcode", "reverse")

    def __init__(self, ch=" ", fg=7, bg=0, blink=False, bold=False, fgcode=None, bgcode=None, reverse=False):
        self.ch, self.fg, self.bg, self.blink, self.bold = ch, fg, bg, blink, bold
        self.fgcode, self.bgcode, self.reverse = fgcode, bgcode, reverse

    def colours(self):
        return (self.fg + (16 if self.blink else 0), self.bg)


def colour_code(codes, k):
    """The PC's colour that the code at codes[k] sets, whether it sets the
    background, and how many numbers it takes; None for another code."""
    c = codes[k]
    if 30 <= c <= 37 or 40 <= c <= 47:
        return pc_colour(c % 10), c >= 40, 1
    if 90 <= c <= 97 or 100 <= c <= 107:
        return pc_colour(c % 10 + 8), c >= 100, 1
    if c in (38, 48) and k + 2 < len(codes) and codes[k + 1] == 5:
        return pc_colour(codes[k + 2]), c == 48, 3
    if c in (38, 48) and k + 4 < len(codes) and codes[k + 1] == 2:
        return FROM_RGB[tuple(codes[k + 2 : k + 5])], c == 48, 5
    return None


def parse_screen(text):
    """Rows of Cells from `tmux capture-pane -e` output."""
    rows = []
    fg, bg, blink, bold, fgcode, bgcode, reverse = 7, 0, False, False, None, None, False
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
                    colour = colour_code(codes, k)
                    if colour:
                        pc, background, n = colour
                        code = ";".join(str(x) for x in codes[k : k + n])
                        if background:
                            bg, bgcode = pc & 7, code
                        else:
                            fg, fgcode = pc, code
                        k += n
                        continue
                    if c == 0:
                        fg, bg, blink, bold, fgcode, bgcode, reverse = 7, 0, False, False, None, None, False
                    elif c == 1:
                        bold = True
                    elif c == 5:
                        blink = True
                    elif c == 7:
                        reverse = True
                    elif c == 22:
                        bold = False
                    elif c == 25:
                        blink = False
                    elif c == 27:
                        reverse = False
                    elif c == 39:
                        fg, fgcode = 7, None
                    elif c == 49:
                        bg, bgcode = 0, None
                    k += 1
                i += len(m.group(0))
                continue
            row.append(Cell(line[i], fg, bg, blink, bold, fgcode, bgcode, reverse))
            i += 1
        rows.append(row)
    return rows


class Pane:
    opened = 0

    def __init__(self, binary, cols=80, rows=25, term="tmux-256color", lang="C.UTF-8", args="", env=""):
        # A server of its own for each pane: the last one may still be going away.
        Pane.opened += 1
        self.socket = "blackjack-e2e-%d-%d" % (os.getpid(), Pane.opened)
        self.work = tempfile.mkdtemp()
        self.binary = os.path.abspath(binary)
        env = "env -i PATH=/usr/bin:/bin HOME=%s TERM=%s LANG=%s %s" % (self.work, term, lang, env)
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
