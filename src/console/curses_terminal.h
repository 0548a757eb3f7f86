#pragma once
// The real terminal, on ncursesw. The only part of the game that knows curses.

#include <functional>

#include "console/terminal.h"

namespace console {

// Sets up the terminal, runs the game on it, and restores the terminal
// however the game ends. Returns the program's exit status.
int RunOnTerminal(const std::function<void(Terminal&)>& game);

}  // namespace console
