#pragma once
// Turning what a terminal sends into the game's key texts and mouse state.
// Free of curses, so it can be tested and fuzzed on its own.

#include <string>

#include "console/terminal.h"

namespace console {

// The key text of a typed character: ENTER (13 or 10) is 13, Backspace (127
// or 8) is 8; other characters as their code page 437 code; "" for a
// character the game cannot show.
std::string KeyTextForChar(char32_t ch);

// One decoded mouse report: its 0-based cell and the button changes it names.
struct MouseEventBits {
  int y = 0;
  int x = 0;
  bool leftPressed = false, leftReleased = false;
  bool middlePressed = false, middleReleased = false;
  bool rightPressed = false, rightReleased = false;
};

// Held buttons come from press and release reports; the cell is clamped to
// the 25 by 80 table.
MouseReport ApplyMouseEvent(MouseReport state, const MouseEventBits& event);

}  // namespace console
