#pragma once
// A window smaller than the table, as most terminals open (80x24), is asked
// to grow to the table's size with the xterm window operation. Measured:
// xterm grows where allowWindowOps is set (Debian's refuses by default);
// kitty, alacritty, st and lxterminal ignore the request, and the game shows
// the size message there. The window gets its own size back
// whenever the shell has the terminal again. Part of the curses backend.

#include <string>
#include <string_view>

namespace console {

// ncurses is given the window's size when it differs from the one it has.
void FollowWindowSize();

// Inside tmux or screen the window is a pane or a window of theirs, which
// the game has no business resizing.
bool InsideMultiplexer(const char* tmux, const char* sty, const char* term);

// A terminal known to answer the request by growing its grid but not its
// window, which hides the table's top row: it is not asked (Konsole, which
// says who it is in its environment, where a terminal started from it does
// not replace what it says). `terminalEnvironment` is the terminal's own.
bool SaysItGrewAndDidNot(std::string_view terminalEnvironment);

// The environment the terminal was started with ("\0" after each entry): the
// one of the parent of the session's leader, the shell it started; "" where
// it cannot be read.
std::string TerminalEnvironment();

// The request that grows a window of `rows` by `cols` to hold the table, or
// "" when it holds it already.
std::string GrowRequest(int rows, int cols);

// Asks the window to grow when it is smaller than the table (and not inside
// tmux or screen), and waits a moment for the resize, so that a terminal
// that grows starts with the table rather than the size message. Its size
// then is the one given back. True when it asked.
bool AskToGrow();

// The request that gives the window its size back, "" when none was asked.
const std::string& SizeToGiveBack();

// Gives the window its size back, if it was asked to grow and the player has
// not made it larger since; the next AskToGrow may ask again.
void GiveSizeBack();

}  // namespace console
