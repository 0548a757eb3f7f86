#pragma once
// What the program's main asks of the device it was built for: the curses
// terminal, or the Windows console. Each defines RunOnTerminal.

#include <functional>

#include "console/terminal.h"

namespace console {

struct TerminalOptions {
  bool ascii = false;      // the ASCII shapes even in a UTF-8 locale
  bool offerMouse = true;  // false: the terminal offers no mouse, keyboard only
  bool pcPalette = true;   // the PC's own colours where the terminal can show them
};

// Sets up the terminal, runs the game on it, and restores the terminal
// however the game ends. Returns the program's exit status.
int RunOnTerminal(const std::function<void(Terminal&)>& game, const TerminalOptions& options = {});

}  // namespace console
