"""The real program on a pseudo-terminal whose other side this module plays:
it reads everything the game sends, keeps the cursor's column as a terminal
would, answers the cursor-position question (ESC [ 6 n) and, if it is one
that honours them, the window operation that resizes it (ESC [ 8 ; r ; c t)."""

import fcntl
import os
import pty
import re
import select
import signal
import struct
import subprocess
import termios
import time

# East Asian ambiguous characters the game draws with: frames and suits.
AMBIGUOUS = set("═║╔╗╚╝╠╣╦╩╬─│┌┐└┘├┤┬┴┼╡╞╢╟╤╧╪╫♥♦♣♠")

RESIZE = re.compile(rb"\x1b\[8;(\d+);(\d+)t")


# A shell's part: the game runs in a process group of its own in front, so
# that Ctrl-Z stops it; the exit status is the game's.
SHELL = """
import os, signal, sys
pid = os.fork()
if pid == 0:
    os.setpgid(0, 0)
    signal.signal(signal.SIGTTOU, signal.SIG_IGN)
    os.tcsetpgrp(0, os.getpid())
    signal.signal(signal.SIGTTOU, signal.SIG_DFL)
    env = dict(os.environ)
    env.pop("PYTHONCOERCECLOCALE")
    os.execve(sys.argv[1], sys.argv[1:], env)
while True:
    _, status = os.waitpid(pid, os.WUNTRACED)
    if not os.WIFSTOPPED(status):
        break
sys.exit(os.WEXITSTATUS(status) if os.WIFEXITED(status) else 128 + os.WTERMSIG(status))
"""


def set_size(fd, rows, cols):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


class PtyTerminal:
    def __init__(self, binary, rows=25, cols=80, env=None, args=(), wide=False, answers=True, grows=True,
                 typed_first=b""):
        """`wide`: ambiguous characters take two cells; `answers`: the cursor
        position is reported; `grows`: a resize request is honoured;
        `typed_first`: keys the player types just before the terminal's
        first answer."""
        self.wide, self.answers, self.grows, self.typed_first = wide, answers, grows, typed_first
        self.master, self.slave = pty.openpty()
        set_size(self.slave, rows, cols)
        self.size = (rows, cols)
        base = {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color", "LANG": "C.UTF-8", "HOME": "/nonexistent"}
        base.update(env or {})
        self.env = {k: v for k, v in base.items() if v is not None}
        # Python would turn a C locale into C.UTF-8 for the game, too.
        self.proc = subprocess.Popen(["python3", "-c", SHELL, binary] + list(args), stdin=self.slave, stdout=self.slave, stderr=self.slave,
                                     env=dict(self.env, PYTHONCOERCECLOCALE="0"), start_new_session=True,
                                     preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
        self.output = b""
        self.questions = []  # when each cursor-position question came, and its answer
        self.resizes = []    # the sizes asked for, in order
        self._col = self._saved = 1
        self._pending = b""
        self._decoded = 0

    def pump(self, seconds):
        """Reads and answers for `seconds`."""
        end = time.time() + seconds
        while True:
            left = end - time.time()
            if left <= 0:
                return
            if not select.select([self.master], [], [], left)[0]:
                continue
            try:
                chunk = os.read(self.master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.output += chunk
            self._take(chunk)

    def wait_for(self, text, limit=10.0):
        end = time.time() + limit
        while text not in self.output and time.time() < end:
            self.pump(0.05)
        assert text in self.output, "never saw %r; the last bytes: %r" % (text, self.output[-300:])

    def type(self, data):
        os.write(self.master, data)

    def _take(self, chunk):
        data = self._pending + chunk
        i = 0
        while i < len(data):
            b = data[i]
            if b == 0x1B:
                m = re.match(rb"\x1b(\[[0-9;?<>=]*[ -/]*[@-~]|[78]|\][^\x07]*\x07|.)", data[i:], re.S)
                if not m:
                    break  # the rest comes later
                self._escape(m.group(0))
                i += len(m.group(0))
            elif b == 0x0D:
                self._col, i = 1, i + 1
            elif b == 0x08:
                self._col, i = max(1, self._col - 1), i + 1
            elif b < 0x20:
                i += 1
            else:
                n = 1 if b < 0x80 else 2 if b >= 0xC0 and b < 0xE0 else 3 if b < 0xF0 else 4
                if i + n > len(data):
                    break
                ch = data[i : i + n].decode("utf-8", "replace")
                self._col += 2 if self.wide and ch in AMBIGUOUS else 1
                i += n
        self._pending = data[i:]

    def _escape(self, seq):
        if seq == b"\x1b7":
            self._saved = self._col
        elif seq == b"\x1b8":
            self._col = self._saved
        elif seq == b"\x1b[6n":
            answer = b"\x1b[1;%dR" % self._col
            self.questions.append((time.time(), answer))
            if self.typed_first:
                self.type(self.typed_first)
                self.typed_first = b""
            if self.answers:
                self.type(answer)
        elif seq.endswith(b"H"):
            parts = seq[2:-1].split(b";")
            self._col = int(parts[1]) if len(parts) > 1 and parts[1] else 1
        elif seq.endswith(b"t"):
            m = RESIZE.fullmatch(seq)
            if m:
                self.resizes.append((int(m.group(1)), int(m.group(2))))
                if self.grows:
                    self.size = (int(m.group(1)), int(m.group(2)))
                    set_size(self.master, *self.size)

    def game_pid(self):
        """The game's process, in front on the terminal."""
        end = time.time() + 5
        while time.time() < end:
            pgrp = os.tcgetpgrp(self.master)
            if pgrp != self.proc.pid:
                return pgrp
            time.sleep(0.01)
        raise AssertionError("the game is not in front")

    def stopped(self):
        with open("/proc/%d/stat" % self.game_pid()) as f:
            return f.read().rsplit(")", 1)[1].split()[0] == "T"

    def signal(self, signo):
        os.kill(self.game_pid(), signo)

    def finish(self, limit=10.0):
        """Waits for the game to end, reading what it sends; its exit status."""
        end = time.time() + limit
        while self.proc.poll() is None and time.time() < end:
            self.pump(0.05)
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
            raise AssertionError("the game did not end")
        self.pump(0.2)
        return self.proc.returncode

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        for fd in (self.master, self.slave):
            try:
                os.close(fd)
            except OSError:
                pass
