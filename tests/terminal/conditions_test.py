#!/usr/bin/env python3
"""The real program under bad conditions: every way it can end leaves the
terminal as it was, a resize redraws the table as it was, no terminal or an
unusable terminal type gets a one-line message, and a locale without UTF-8
plays in ASCII."""

import fcntl
import os
import pty
import re
import select
import signal
import struct
import subprocess
import sys
import tempfile
import termios
import time
import traceback

from pane import Pane
from play_test import play_deal, setup, wait_deal_prompt
import table_check as tc

BINARY = os.path.abspath(sys.argv[1])
ONLY = sys.argv[2] if len(sys.argv) > 2 else ""  # runs only the checks whose names hold it
RESULTS = []

# After the game: the cursor shown, no mouse mode left on, the main screen.
EXIT_FLAGS = {"cursor_flag": "1", "mouse_any_flag": "0", "mouse_all_flag": "0",
              "mouse_button_flag": "0", "mouse_standard_flag": "0", "mouse_sgr_flag": "0",
              "alternate_on": "0"}


def check(name, fn, *args):
    if ONLY not in name:
        return
    try:
        fn(*args)
        print("PASS", name)
        RESULTS.append(True)
    except AssertionError as error:
        print("FAIL", name, repr(error) if not str(error) else error)
        traceback.print_exc()
        RESULTS.append(False)


def in_pane(fn, binary=BINARY, **pane_args):
    """Runs fn(pane) on a fresh pane, showing the screen when it fails."""
    pane = Pane(binary, **pane_args)
    try:
        fn(pane)
    except AssertionError as error:
        try:
            screen = "\n".join(pane.text())
        except subprocess.CalledProcessError:
            screen = "(no pane left)"
        raise AssertionError("%s\n%s" % (error, screen))
    finally:
        pane.close()


def flags(pane, names):
    fmt = "\t".join("#{%s}" % n for n in names)
    return dict(zip(names, pane.tmux("display-message", "-p", "-t", "game", fmt).strip("\n").split("\t")))


def game_pid(pane):
    for _ in range(100):
        out = subprocess.run(["pgrep", "-f", "^" + BINARY + "$"], capture_output=True, text=True).stdout.split()
        if out:
            return int(out[0])
        time.sleep(0.05)
    raise AssertionError("the game is not running")


def ended(pid, limit=10.0):
    """True once the process is gone (or a zombie) within `limit` seconds."""
    end = time.time() + limit
    while time.time() < end:
        try:
            with open("/proc/%d/stat" % pid) as f:
                if f.read().split(")")[-1].split()[0] in ("Z", "X"):
                    return True
        # The process can go between the open and the read: that is an
        # end too, not an error.
        except (FileNotFoundError, ProcessLookupError):
            return True
        time.sleep(0.05)
    return False


def cells_text(pane, rows=25, cols=80):
    """The top-left 25x80 cells: character, colours, blinking."""
    grid = pane.cells()
    out = []
    for r in range(rows):
        row = grid[r] if r < len(grid) else []
        out.append(tuple((c.ch, c.fg, c.bg, c.blink) for c in row[:cols]))
    return out


# ---- Every way the game ends restores the terminal ----

def to_deal_prompt(pane, mouse="Y"):
    setup(pane, name="Ann", bankroll="100", mouse=mouse)
    wait_deal_prompt(pane, "Ann")


def to_hand_turn(pane):
    to_deal_prompt(pane)
    pane.literal("b")
    pane.wait_for("New bet = ? ")
    pane.literal("5")
    pane.keys("Enter")
    # A blackjack ends the turn at once: the payoff is a wait as good.
    pane.wait_any(["choose Hand 1 action", "(STRIKE ANY KEY TO CONTINUE)"], 30)
    pane.settle(1.3)


def to_game_over(pane):
    setup(pane, name="Bo", bankroll="1", mouse="Y")
    wait_deal_prompt(pane, "Bo")
    pane.literal("b")
    pane.wait_for("New bet = ? ")
    pane.literal("1")
    pane.keys("Enter")
    for _ in range(30):
        play_deal(pane, "Bo")
        pane.literal(" ")
        if pane.wait_any(["Do you wish to play again? (Y/N) :", "choose command -"], 20).startswith("Do you"):
            return
        pane.settle(0.6)
        pane.keys("Enter")  # a push: the same bet again
    raise AssertionError("no game over in 30 deals")


def to_shuffle(pane):
    to_deal_prompt(pane)
    pane.literal("b")
    pane.wait_for("New bet = ? ")
    pane.literal("5")
    pane.keys("Enter")
    pane.wait_for("Shuffling cards...", 20)


def to_small_terminal(pane):
    to_deal_prompt(pane)
    pane.tmux("resize-window", "-t", "game", "-x", "70", "-y", "20")
    pane.wait_for("This one is 70x20: please make it larger.")


def to_small_name_field(pane):
    pane.wait_for("Player's Name: _")
    pane.literal("Ann")
    pane.tmux("resize-window", "-t", "game", "-x", "60", "-y", "20")
    pane.wait_for("Press Q to leave the game.")


def to_concealment(pane):
    to_deal_prompt(pane)
    pane.literal("x")
    pane.wait_for("A:\\>_")


def to_name_field(pane):
    pane.wait_for("Player's Name: _")


def after_ctrl_s(pane):
    """Ctrl-S would stop a terminal's output, and a game blocked in its
    writes could answer no signal."""
    pane.wait_for("Player's Name: _")
    pane.keys("C-s")
    pane.literal("Ann")
    pane.wait_for("Player's Name: Ann_")


def ending(reach, finish, status, mouse_on=True):
    def run(pane):
        reach(pane)
        if mouse_on:
            assert flags(pane, ["mouse_any_flag"]) == {"mouse_any_flag": "1"}, "the mouse is reporting"
        if isinstance(finish, int):
            os.kill(game_pid(pane), finish)
        elif isinstance(finish, str):
            pane.literal(finish)  # the bytes of a key, as a keyboard mode sends it
        else:
            pane.keys(*finish)
        rc = pane.exited(15)
        assert rc == status, "exit status %d, not %d" % (rc, status)
        pane.restored()
        assert flags(pane, list(EXIT_FLAGS)) == EXIT_FLAGS, flags(pane, list(EXIT_FLAGS))
    return run


ENDINGS = [
    ("Q at the deal commands", ending(to_deal_prompt, ["q"], 0)),
    ("N at game over", ending(to_game_over, ["n"], 0)),
    ("Ctrl-C in a hand's turn", ending(to_hand_turn, ["C-c"], 130)),
    ("SIGTERM in the shuffle", ending(to_shuffle, signal.SIGTERM, 143)),
    ("SIGHUP while the terminal is too small", ending(to_small_terminal, signal.SIGHUP, 129)),
    ("Q at the size message", ending(to_small_terminal, ["Q"], 0)),
    ("q at the size message over the name field", ending(to_small_name_field, ["q"], 0, mouse_on=False)),
    ("SIGQUIT on the concealment screen", ending(to_concealment, signal.SIGQUIT, 131)),
    ("SIGTERM in the name field", ending(to_name_field, signal.SIGTERM, 143, mouse_on=False)),
    ("Ctrl-\\ at the deal commands", ending(to_deal_prompt, ["C-\\"], 131)),
    ("SIGTERM after Ctrl-S", ending(after_ctrl_s, signal.SIGTERM, 143, mouse_on=False)),
    ("SIGUSR1 at the deal commands", ending(to_deal_prompt, signal.SIGUSR1, 138)),
    ("SIGUSR2 in the name field", ending(to_name_field, signal.SIGUSR2, 140, mouse_on=False)),
    # The Ctrl keys as xterm's modifyOtherKeys and kitty's protocol send them.
    ("modifyOtherKeys' Ctrl-C in the name field", ending(to_name_field, "\x1b[27;5;99~", 130, mouse_on=False)),
    ("kitty's Ctrl-C in a hand's turn", ending(to_hand_turn, "\x1b[99;5:1u", 130)),
    ("modifyOtherKeys' Ctrl-\\ at the deal commands", ending(to_deal_prompt, "\x1b[27;5;92~", 131)),
    ("kitty's Ctrl-\\ in the name field", ending(to_name_field, "\x1b[92;5u", 131, mouse_on=False)),
]


def stray_alarm(pane):
    """A SIGALRM from outside, while no last write is being timed, changes
    nothing: the game plays on."""
    to_deal_prompt(pane, mouse="N")
    pid = game_pid(pane)
    os.kill(pid, signal.SIGALRM)
    assert not ended(pid, 0.8), "an outside SIGALRM ended the game"
    pane.literal("b")
    pane.wait_for("New bet = ? ")
    pane.keys("C-c")
    assert pane.exited() == 130
    pane.restored()


# The terminal's own modes, as the game sets them on its screen and as it
# gives them back.
GAME_MODES = [b"\x1b[>0u", b"\x1b[?1007l"]
SHELL_MODES = [b"\x1b[<u", b"\x1b[?1007h", b"\x1b[?1006l"]


def modes_given_back(data, times):
    """Each time the game leaves its screen, it first gives back every mode
    it set there; it sets them after entering its screen each time."""
    leaves = [m.start() for m in re.finditer(re.escape(b"\x1b[?1049l"), data)]
    enters = [m.end() for m in re.finditer(re.escape(b"\x1b[?1049h"), data)]
    assert len(enters) == times and len(leaves) == times, (len(enters), len(leaves))
    for enter, leave in zip(enters, leaves):
        on_screen = data[enter:leave]
        for mode in GAME_MODES:
            assert mode in on_screen, "%r set on the game's screen" % mode
        tail = on_screen[max(on_screen.rfind(mode) for mode in GAME_MODES):]
        for mode in SHELL_MODES:
            assert mode in tail, "%r given back before the game's screen is left" % mode


def own_modes(pane):
    """SGR mouse reports whatever the terminal's description says (tmux's
    names X10 alone), alternate scroll off and no keyboard protocol flags on
    the game's screen; all of it given back at Ctrl-Z and at the end."""
    sent = os.path.join(pane.work, "sent")
    pane.tmux("pipe-pane", "-o", "-t", "game", "cat >> " + sent)
    to_deal_prompt(pane)
    assert flags(pane, ["mouse_sgr_flag"]) == {"mouse_sgr_flag": "1"}, "SGR mouse reports asked for"
    pane.keys("C-z")
    pane.wait_for("Stopped")
    assert flags(pane, list(EXIT_FLAGS)) == EXIT_FLAGS, "suspended: " + repr(flags(pane, list(EXIT_FLAGS)))
    pane.literal("fg")
    pane.keys("Enter")
    pane.wait_for("choose command -")
    pane.settle(0.6)
    assert flags(pane, ["mouse_sgr_flag"]) == {"mouse_sgr_flag": "1"}, "SGR mouse reports after fg"
    pid = game_pid(pane)
    pane.literal("q")
    assert ended(pid), "the game ended after Q"
    modes_given_back(piped(sent, lambda data: data.count(b"\x1b[?1049l") >= 2), 2)
    assert flags(pane, list(EXIT_FLAGS)) == EXIT_FLAGS, flags(pane, list(EXIT_FLAGS))


def stop_and_resize(pane, cols, rows):
    pane.keys("C-z")
    pane.wait_for("Stopped")
    pane.tmux("resize-window", "-t", "game", "-x", str(cols), "-y", str(rows))
    time.sleep(0.3)
    pane.literal("fg")
    pane.keys("Enter")


def resized_while_stopped(pane):
    """A resize made while the game is stopped is the shell's to hear: after
    fg the game finds the new size itself, each time, and a live resize
    after two such stops is still heard."""
    to_deal_prompt(pane, mouse="N")
    before = cells_text(pane)
    pane.tmux("resize-window", "-t", "game", "-x", "70", "-y", "20")
    pane.wait_for("This one is 70x20: please make it larger.")
    stop_and_resize(pane, 80, 25)
    pane.wait_for("choose command -", 5)
    pane.settle(0.6)
    assert cells_text(pane) == before, "the table after fg, made large enough while stopped"
    stop_and_resize(pane, 70, 20)
    pane.wait_for("This one is 70x20: please make it larger.", 5)
    pane.tmux("resize-window", "-t", "game", "-x", "80", "-y", "25")
    pane.wait_for("choose command -", 3)
    pane.settle(0.6)
    assert cells_text(pane) == before, "the table after a live resize that follows two stops"
    pid = game_pid(pane)
    pane.literal("q")
    assert ended(pid), "the game ended after Q"


# ---- The size message at any size ----

SMALL_SIZES = [(40, 10), (200, 2), (200, 1), (21, 1), (7, 1)]


def size_message_everywhere(pane):
    """The size message keeps the needed size and the way out whole at any
    size, and never writes a line over another."""
    pane.wait_for("Player's Name: _")
    for cols, rows in SMALL_SIZES:
        pane.tmux("resize-window", "-t", "game", "-x", str(cols), "-y", str(rows))
        pane.wait_for("80x25", 5)
        pane.settle(0.3)
        lines = [line.rstrip() for line in pane.text()[:rows]]
        shown = " ".join(line for line in lines if line)
        where = "%dx%d: %r" % (cols, rows, lines)
        assert any("80x25" in line for line in lines), where
        assert re.search(r"\bQ\b", shown), "the way out, " + where
        assert not re.search(r"[.:][A-Za-z]", shown), "one text over another, " + where
    pane.tmux("resize-window", "-t", "game", "-x", "80", "-y", "25")
    pane.wait_for("Player's Name: _")
    pane.tmux("resize-window", "-t", "game", "-x", "30", "-y", "3")
    pane.wait_for("80x25", 5)
    pane.literal("Q")
    assert pane.exited() == 0
    pane.restored()


# Private modes a terminal starts with set: autowrap, the visible cursor and,
# as most terminals have it, alternate scroll (the wheel as arrow keys on
# the alternate screen).
MODES_ON_AT_START = {7, 25, 1007}


def piped(path, ready, limit=5.0):
    """What pipe-pane has written, once `ready` holds for it: its copy can
    lag behind the screen."""
    end = time.time() + limit
    while True:
        data = open(path, "rb").read()
        if ready(data):
            return data
        assert time.time() < end, "pipe-pane never wrote what was waited for"
        time.sleep(0.05)


def modes_changed(data):
    """The private modes (ESC [ ? n h or l) that a stream of bytes leaves
    otherwise than a terminal starts."""
    on = {}
    for m in re.finditer(rb"\x1b\[\?([0-9;]+)([hl])", data):
        for n in m.group(1).split(b";"):
            on[int(n)] = m.group(2) == b"h"
    return {n for n, set_ in on.items() if set_ != (n in MODES_ON_AT_START)}


def suspended_and_resumed(pane, stop=lambda pane: pane.keys("C-z")):
    """Ctrl-Z gives the shell its terminal back with every mode the game set
    reset; fg brings back the table and every report of the mouse."""
    sent = os.path.join(pane.work, "sent")
    pane.tmux("pipe-pane", "-o", "-t", "game", "cat >> " + sent)
    to_deal_prompt(pane)
    before = cells_text(pane)
    assert flags(pane, ["mouse_all_flag"]) == {"mouse_all_flag": "1"}, "every motion reported"
    assert 1003 in modes_changed(open(sent, "rb").read()), "the reports of every motion asked for"
    stop(pane)
    pane.wait_for("Stopped")
    # tmux ends every mouse mode at the first reset, so the bytes tell.
    at_stop = piped(sent, lambda data: b"Stopped" in data)
    at_stop = at_stop[:at_stop.find(b"Stopped")]
    assert modes_changed(at_stop) == set(), "modes left changed: %r" % modes_changed(at_stop)
    # The shell goes on with its command line: the settings it records now
    # are those of the suspended game.
    assert pane.exited() == 128 + signal.SIGTSTP, "stopped"
    pane.restored()
    assert flags(pane, list(EXIT_FLAGS)) == EXIT_FLAGS, "suspended: " + repr(flags(pane, list(EXIT_FLAGS)))
    pane.literal("fg")
    pane.keys("Enter")
    pane.wait_for("choose command -")
    pane.settle(0.6)
    assert cells_text(pane) == before, "the table came back as it was"
    resumed = modes_changed(open(sent, "rb").read())
    assert {1003, 1006, 1007, 1049, 25} <= resumed, "modes set again after fg: %r" % resumed
    got = flags(pane, ["cursor_flag", "mouse_all_flag", "alternate_on"])
    assert got == {"cursor_flag": "0", "mouse_all_flag": "1", "alternate_on": "1"}, got
    # The game's own settings came back: Ctrl-S is a key like any other
    # (it opens the bet entry) and stops nothing.
    pane.keys("C-s")
    pane.wait_for("New bet = ? ")
    pid = game_pid(pane)
    pane.keys("C-c")
    assert ended(pid), "the game ended after Ctrl-C"
    # The quotes keep the marker out of the echo of the command line itself,
    # which would show before the settings are written.
    pane.literal("echo $? > {w}/rc; stty -g > {w}/after; echo QUIT\" \"DONE".format(w=pane.work))
    pane.keys("Enter")
    pane.wait_for("QUIT DONE")
    assert open(os.path.join(pane.work, "rc")).read().strip() == "130", "exit status after fg and Ctrl-C"
    pane.restored()
    assert flags(pane, list(EXIT_FLAGS)) == EXIT_FLAGS, flags(pane, list(EXIT_FLAGS))


def terminal_gone(pane):
    """A window closed without a hang-up reaching the game (it runs in a
    session of its own): the game ends rather than waiting on a dead terminal."""
    pane.wait_for("Player's Name: _")
    pid = game_pid(pane)
    pane.tmux("kill-server")
    if not ended(pid):
        os.kill(pid, signal.SIGKILL)
        raise AssertionError("the game went on without its terminal")


# The number of the write system call, by machine.
WRITE_CALL = {"x86_64": "1", "aarch64": "64", "i686": "4", "armv7l": "4"}.get(os.uname().machine)


def in_write(pid):
    with open("/proc/%d/syscall" % pid) as f:
        return f.read().split()[0] == WRITE_CALL


def set_size(fd, rows, cols):
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))


def stalled_output():
    """Nobody reads the terminal (a frozen ssh session): the game blocks in a
    write, and SIGTERM still ends it, with the terminal's settings as they
    were and the resets sent after what could not be."""
    master, slave = pty.openpty()
    set_size(slave, 25, 80)
    before = termios.tcgetattr(slave)
    env = {"PATH": "/usr/bin:/bin", "TERM": "xterm-256color", "LANG": "C.UTF-8"}
    proc = subprocess.Popen([BINARY], stdin=slave, stdout=slave, stderr=slave, env=env, start_new_session=True,
                            preexec_fn=lambda: fcntl.ioctl(0, termios.TIOCSCTTY, 0))
    try:
        shown = b""
        end = time.time() + 15
        while b"Player's Name" not in shown and time.time() < end:
            if select.select([master], [], [], 0.2)[0]:
                shown += os.read(master, 65536)
        assert b"Player's Name" in shown, "the game started"
        # From here on nobody reads. Each resize repaints the whole table,
        # until the terminal's buffers are full and the game waits in a write.
        for i in range(3000):
            set_size(slave, *((26, 81) if i % 2 == 0 else (25, 80)))
            time.sleep(0.005)
            if WRITE_CALL is None and i > 500 or WRITE_CALL and in_write(proc.pid):
                time.sleep(0.3)
                if WRITE_CALL is None or in_write(proc.pid):
                    break
        else:
            raise AssertionError("the output never stalled")
        proc.send_signal(signal.SIGTERM)
        try:
            rc = proc.wait(10)
        except subprocess.TimeoutExpired:
            raise AssertionError("SIGTERM did not end a game whose output is stalled")
        assert rc == 128 + signal.SIGTERM, "exit status %d" % rc
        assert termios.tcgetattr(slave) == before, "the terminal's settings as they were"
        sent = b""
        while select.select([master], [], [], 0.2)[0]:
            chunk = os.read(master, 65536)
            if not chunk:
                break
            sent += chunk
        assert b"\x1b[?1049l" in sent[-64:], "the main screen back: %r" % sent[-80:]
    finally:
        if proc.poll() is None:
            proc.kill()
            proc.wait()
        os.close(master)
        os.close(slave)


# ---- A resize redraws the table as it was ----

SIZES = [(60, 20), (80, 24), (79, 25), (100, 30)]


def resize_keeps(pane, phase):
    before = cells_text(pane)
    for cols, rows in SIZES:
        pane.tmux("resize-window", "-t", "game", "-x", str(cols), "-y", str(rows))
        if cols < 80 or rows < 25:
            pane.wait_for("This one is %dx%d: please make it larger." % (cols, rows))
        else:
            time.sleep(0.3)
            assert cells_text(pane) == before, "%s: the table at %dx%d" % (phase, cols, rows)
            assert all(not line.strip() for line in pane.text()[25:]), "below the table stays blank"
        pane.tmux("resize-window", "-t", "game", "-x", "80", "-y", "25")
        pane.settle(0.5)
        after = cells_text(pane)
        assert after == before, "%s, after %dx%d and back:\n%s" % (
            phase, cols, rows, "\n".join("".join(c[0] for c in row) for row in after))


def resizes(pane):
    pane.wait_for("Player's Name: _")
    pane.literal("Ann")
    resize_keeps(pane, "the name field")
    pane.keys("Enter")
    pane.wait_for("Bankroll amount, $ _")
    pane.literal("100")
    pane.keys("Enter")
    pane.literal("1")
    pane.literal("Y")
    pane.wait_for("Do you wish the mouse to be active?")
    pane.literal("N")
    pane.wait_for("choose the card backs")
    pane.literal("Y")
    pane.wait_for("Choose card back color")
    pane.settle(0.6)
    resize_keeps(pane, "the card back chooser")
    pane.keys("Enter")
    pane.wait_for("Choose desired card back,")
    pane.keys("Enter")
    pane.wait_for("Current selections okay? (Y/N) :")
    pane.literal("Y")
    wait_deal_prompt(pane, "Ann")
    pane.literal("b")
    pane.wait_for("New bet = ? ")
    pane.literal("5")
    pane.keys("Enter")
    # Resized in the shuffle's animation: the deal goes on and its table is whole.
    pane.wait_for("Shuffling cards...", 20)
    pane.tmux("resize-window", "-t", "game", "-x", "60", "-y", "20")
    pane.wait_for("This one is 60x20: please make it larger.")
    time.sleep(0.5)
    pane.tmux("resize-window", "-t", "game", "-x", "80", "-y", "25")
    turns = ["choose Hand 1 action", "choose Hand 2 action", "(STRIKE ANY KEY TO CONTINUE)"]
    pane.wait_any(turns, 30)
    pane.settle(1.3)
    text = pane.text()
    assert text[0].startswith("Dealer") and text[9].startswith("Ann - Hand 1"), "the table after the shuffle"
    assert tc.hand(pane.cells(), 11), "Hand 1 holds its cards"
    tc.check_counts(pane)
    # A blackjack has no turn: deal again until a turn and a payoff are resized.
    phases = {"a hand's turn", "the payoff"}
    for _ in range(10):
        while True:
            pane.wait_any(turns, 40)
            pane.settle(1.3)
            seen = pane.wait_any(turns, 5)
            if seen.startswith("(STRIKE"):
                break
            if "a hand's turn" in phases:
                phases.discard("a hand's turn")
                resize_keeps(pane, "a hand's turn")
            pane.keys("Enter")  # stand
            time.sleep(0.3)
        if "the payoff" in phases:
            phases.discard("the payoff")
            resize_keeps(pane, "the payoff")
            pane.literal("x")
            pane.wait_for("A:\\>_")
            resize_keeps(pane, "the concealment screen")
            pane.literal(" ")
            pane.wait_for("(STRIKE ANY KEY TO CONTINUE)")
        pane.literal(" ")
        wait_deal_prompt(pane, "Ann")
        if not phases:
            break
        pane.keys("Enter")  # the same bet
    assert not phases, "never reached " + ", ".join(phases)
    pane.literal("q")
    assert pane.exited() == 0
    pane.restored()


# ---- No terminal, or one the game cannot use ----

def run_without_pane(stdin, stdout, env):
    """Runs the program with a pseudo-terminal for whatever is "pty"; returns
    the exit status, standard error and what reached the terminal."""
    master, slave = pty.openpty()
    fds = {"pty": slave, "null": subprocess.DEVNULL, "pipe": subprocess.PIPE}
    proc = subprocess.Popen([BINARY], stdin=fds[stdin], stdout=fds[stdout], stderr=subprocess.PIPE,
                            env=env, start_new_session=True)
    if stdin == "pipe":
        try:
            proc.stdin.write(b"\n")
            proc.stdin.close()
        except BrokenPipeError:
            pass
    try:
        rc = proc.wait(10)
    except subprocess.TimeoutExpired:
        proc.kill()
        proc.wait()
        raise AssertionError("the game started")
    os.close(slave)
    written = b""
    while select.select([master], [], [], 0)[0]:
        try:
            chunk = os.read(master, 4096)
        except OSError:
            break
        if not chunk:
            break
        written += chunk
    os.close(master)
    err = proc.stderr.read().decode()
    if proc.stdout:
        written += proc.stdout.read()
    return rc, err, written


BASE_ENV = {"PATH": "/usr/bin:/bin", "LANG": "C.UTF-8"}
NOT_A_TERMINAL = "standard input and output must be a terminal"
NO_TERM = "needs a full-screen terminal"

UNUSABLE = [
    # name, stdin, stdout, TERM (None: unset), words the message holds
    ("input from /dev/null", "null", "pty", "xterm", NOT_A_TERMINAL),
    ("input from a pipe", "pipe", "pty", "xterm", NOT_A_TERMINAL),
    ("output to /dev/null", "pty", "null", "xterm", NOT_A_TERMINAL),
    ("output to a pipe", "pty", "pipe", "xterm", NOT_A_TERMINAL),
    ("TERM unset", "pty", "pty", None, NO_TERM),
    ("TERM empty", "pty", "pty", "", NO_TERM),
    ("TERM dumb", "pty", "pty", "dumb", NO_TERM),
    ("TERM unknown", "pty", "pty", "nosuchterm", 'the terminal type "nosuchterm" is unknown'),
    # What would turn the user's shell red and retitle the window shows as text.
    ("TERM with escapes", "pty", "pty", "xterm\x1b[31m\x1b]0;x\x07",
     'the terminal type "xterm\\033[31m\\033]0;x\\007" is unknown'),
    ("TERM of 5000 characters", "pty", "pty", "x" * 5000, 'the terminal type "%s..." is unknown' % ("x" * 40)),
]


def unusable(stdin, stdout, term, words):
    env = dict(BASE_ENV)
    if term is not None:
        env["TERM"] = term
    rc, err, written = run_without_pane(stdin, stdout, env)
    assert rc == 2, "exit status %d" % rc
    lines = err.split("\n")
    assert len(lines) == 2 and lines[1] == "" and lines[0].startswith("blackjack: "), repr(err)
    assert words in lines[0], repr(err)
    assert all(" " <= ch <= "~" for ch in lines[0]) and len(lines[0]) < 100, repr(err[:200])
    assert written == b"", "nothing reaches the terminal: %r" % written[:80]


# ---- A locale without UTF-8 plays in ASCII ----

ASCII_SUITS = "hcds"


def ascii_hand(rows, top):
    labels = []
    for n in range(1, 6):
        cell = rows[top - 1][6 * n - 5]
        if cell.ch not in ASCII_SUITS or cell.bg != 7:
            break
        labels.append(cell.ch + "".join(c.ch for c in rows[top - 1][6 * n - 4: 6 * n - 2]).strip("# "))
    return labels


def plays_in_ascii(pane):
    to_hand_turn(pane)
    text = pane.text()
    bad = {ch for line in text for ch in line if not " " <= ch <= "~"}
    assert not bad, "only ASCII on the screen, not %r" % sorted(bad)
    frame = (text[17][0], text[17][79], text[23][0], text[23][79], text[17][1], text[18][0])
    assert frame == ("+", "+", "+", "+", "=", "|"), frame
    rows = pane.cells()
    hand = ascii_hand(rows, 11)
    assert len(hand) >= 2 and all(len(label) in (2, 3) for label in hand), hand
    assert tc.count_at(text, 10) == tc.hand_total(hand), (hand, text[9])
    foot = "".join(c.ch for c in rows[12][1:6]).strip("# ")
    assert foot == hand[0], "the label at the card's foot: %r" % foot
    pane.keys("C-c")
    assert pane.exited() == 130
    pane.restored()


LOCALES = [("LANG=C", "C"), ("LC_ALL=C over a UTF-8 LANG", "C.UTF-8 LC_ALL=C"),
           ("an unknown locale without UTF-8", "xx_XX.ISO-8859-1")]


# Locales that ask for UTF-8 on a system that lacks them: an unknown name,
# and no locale data at all, as a fully static build finds everywhere.
UTF8_LOCALES = [("a UTF-8 locale the system does not have", "xx_YY.UTF-8"),
                ("no locale files at all", "xx_YY.UTF-8 LOCPATH=/nonexistent")]


def plays_in_utf8(pane):
    """A locale the system has no data for still draws UTF-8 when its name
    asks for UTF-8, as a fully static build meets every locale."""
    to_hand_turn(pane)
    text = pane.text()
    frame = (text[17][0], text[17][79], text[23][0], text[23][79])
    assert frame == ("\u2554", "\u2557", "\u255a", "\u255d"), frame
    assert any(ch in "\u2665\u2663\u2666\u2660" for line in text[:16] for ch in line), "the suits drawn"
    pane.keys("C-c")
    assert pane.exited() == 130
    pane.restored()


if __name__ == "__main__":
    for name, fn in ENDINGS:
        check("restored after " + name, in_pane, fn)
    check("Ctrl-Z and fg", in_pane, suspended_and_resumed)
    for name, sent in (("modifyOtherKeys'", "\x1b[27;5;122~"), ("kitty's", "\x1b[122;5u")):
        check(name + " Ctrl-Z and fg", in_pane, lambda pane: suspended_and_resumed(pane, lambda p: p.literal(sent)))
    check("an outside SIGALRM", in_pane, stray_alarm)
    check("the terminal's own modes set and given back", in_pane, own_modes)
    check("resizes while stopped", in_pane, resized_while_stopped)
    check("the size message at any size", in_pane, size_message_everywhere)
    with tempfile.TemporaryDirectory() as own:
        wrapper = os.path.join(own, "own-session")
        with open(wrapper, "w") as f:
            f.write("#!/bin/sh\nexec setsid -w %s\n" % BINARY)
        os.chmod(wrapper, 0o755)
        check("the terminal gone", in_pane, terminal_gone, wrapper)
    check("SIGTERM with the output stalled", stalled_output)
    check("resizes in every phase", in_pane, resizes)
    for name, *args in UNUSABLE:
        check(name, unusable, *args)
    for name, lang in LOCALES:
        # The pane's command line sets LANG=<lang>, so a second variable can follow.
        check("ASCII with " + name, lambda: in_pane(plays_in_ascii, lang=lang))
    for name, lang in UTF8_LOCALES:
        check("UTF-8 with " + name, lambda: in_pane(plays_in_utf8, lang=lang))
    failed = RESULTS.count(False)
    print("%d passed, %d failed" % (len(RESULTS) - failed, failed))
    sys.exit(1 if failed else 0)
