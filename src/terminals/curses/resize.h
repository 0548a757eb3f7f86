#pragma once
// Resizes of the real terminal: ncurses' own handling of SIGWINCH with a flag
// that says one came and a wake of the game's wait, and the message shown
// while the window is too small for the table. Part of the curses backend.

#include <csignal>
#include <string>
#include <vector>

namespace console {

// Set by SIGWINCH: ncurses learns the new size at its next read.
extern volatile std::sig_atomic_t gResizeCame;

// After ncurses has set up its own handler: the game reads the terminal
// itself, and goes through ncurses only when there is a resize to learn.
void HearResizes();

// The lines of the message shown while the window (`cols` by `rows`) is
// smaller than the table: the size the game needs and the way out (Q) at
// any size, the window's own size and whole sentences where they fit. No
// line is longer than the window, and there are no more lines than rows
// (but one, at one row, whatever its width).
std::vector<std::string> SizeMessageLines(int cols, int rows);

// The message of a window smaller than the table, in colour pair `pair`,
// drawn through ncurses over the whole window.
void DrawSizeMessage(short pair);

}  // namespace console
