#pragma once
// Resizes of the real terminal: ncurses' own handling of SIGWINCH with a flag
// that says one came and a wake of the game's wait, and the message shown
// while the window is too small for the table. Part of the curses backend.

#include <csignal>

#include "terminals/size_message.h"

namespace console {

// Set by SIGWINCH: ncurses learns the new size at its next read.
extern volatile std::sig_atomic_t gResizeCame;

// After ncurses has set up its own handler: the game reads the terminal
// itself, and goes through ncurses only when there is a resize to learn.
void HearResizes();

// The message of a window smaller than the table, in colour pair `pair`,
// drawn through ncurses over the whole window.
void DrawSizeMessage(short pair);

}  // namespace console
