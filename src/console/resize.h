#pragma once
// Resizes of the real terminal: ncurses' own handling of SIGWINCH with a flag
// that says one came, the signal held back outside the game's waits, and the
// message shown while the window is too small for the table. Part of the
// curses backend.

#include <signal.h>

#include <csignal>

namespace console {

// Set by SIGWINCH: ncurses learns the new size at its next read.
extern volatile std::sig_atomic_t gResizeCame;

// After ncurses has set up its own handler: the game reads the terminal
// itself, and goes through ncurses only when there is a resize to learn.
void HearResizes();

// A resize must end a wait even when it comes between the last read and
// the wait: its signal is held back while the game runs, and let through
// only while it waits (`waitMask`).
struct HeldResizeSignal {
  sigset_t waitMask{};
  sigset_t oldMask{};
  HeldResizeSignal();
  ~HeldResizeSignal();
};

// The message of a window smaller than the table, in colour pair `pair`,
// drawn through ncurses over the whole window.
void DrawSizeMessage(short pair);

}  // namespace console
