#pragma once
// The real terminal, on ncursesw. The only part of the game that knows curses.

#include <functional>
#include <string>

#include "console/terminal.h"

namespace console {

// Sets up the terminal, runs the game on it, and restores the terminal
// however the game ends. Returns the program's exit status.
int RunOnTerminal(const std::function<void(Terminal&)>& game);

// The key text of a curses function-key code: character 0 and the PC scan
// code (Up 72, Down 80, Left 75, Right 77, Home 71, End 79, PgUp 73, PgDn 81,
// Insert 82, Delete 83, F1 to F10 59 to 68); "" for keys the game ignores.
std::string KeyTextForCode(int code);

}  // namespace console
