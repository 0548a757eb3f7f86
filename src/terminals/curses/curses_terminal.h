#pragma once
// The real terminal, on ncursesw. The only part of the game that knows curses.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal.h"
#include "terminals/run_on_terminal.h"

namespace console {

// The key text of a curses function-key code: character 0 and the PC scan
// code (Up 72, Down 80, Left 75, Right 77, Home 71, End 79, PgUp 73, PgDn 81,
// Insert 82, Delete 83, F1 to F10 59 to 68); "" for keys the game ignores.
std::string KeyTextForCode(int code);

// Whether a terminal type is the Linux console's ("linux", "linux-16color",
// "linux2.6" and the like). Its mouse comes only through gpm, which the game
// does not read: there the game plays with the keyboard.
bool LinuxConsole(std::string_view term);

// What the game makes of `bytes` sent by a terminal of type `term`, with the
// mouse on, in a window the table's size: the key texts in order, the pointer at each poll of a game that
// polls until nothing waits, and the pointer after the last report.
struct DecodedInput {
  bool opened = false;   // false when the terminal type is unknown
  size_t bytesRead = 0;  // all of them, unless they overflow a pipe (over 1 MiB)
  std::vector<std::string> keys;
  std::vector<MouseReport> polls;
  MouseReport mouse;
};

// Decodes through the same reading code as the game's terminal, on a screen
// of its own whose input is a pipe holding the bytes.
DecodedInput DecodeTerminalInput(const std::string& term, std::string_view bytes);

}  // namespace console
