/*
 * Answers the driver calls from the terminal's latest mouse report and draws the mouse cursor
 * through the console's screen. The flag cursorShown_ ties them together: showing, hiding and
 * resetting change it, and a position read moves the cursor only while it is set.
 */
#include "input/mouse_kit.h"

#include <algorithm>
#include <cstdio>

namespace input {

void MouseKit::MouseDriverPresent(int& present) { present = terminal_.MouseAvailable() ? 1 : 0; }

void MouseKit::MouseReset(int& value) {
  // Three buttons pass the 1 to 3 test in DetectMouse, and 0 leaves the mouse inactive.
  value = terminal_.MouseAvailable() ? 3 : 0;
  cursorShown_ = false;
  console_.GetScreen().SetPointer(false, 1, 1);
}

void MouseKit::MouseVersionText(std::string& text) {
  char buf[24];
  // The clamp keeps the minor part at two digits: 3 prints as 03, and 120 as 99.
  std::snprintf(buf, sizeof buf, "%d.%02d", terminal_.MouseVersionMajor(),
                std::clamp(terminal_.MouseVersionMinor(), 0, 99));
  text = buf;
}

void MouseKit::MouseCursorVisible(int flag) {
  console::Screen& screen = console_.GetScreen();
  if (flag == 1 && !cursorShown_) {
    const console::MouseReport at = terminal_.Mouse();
    cursorShown_ = true;
    screen.SetPointer(true, at.row, at.col);
  } else if (flag == 0 && cursorShown_) {
    cursorShown_ = false;
    screen.SetPointer(false, screen.PointerRow(), screen.PointerCol());
  }
}

void MouseKit::MouseTextPosition(int& row, int& col, int /*text*/) {
  const console::MouseReport at = terminal_.Mouse();
  row = std::clamp(at.row, 1, console::kRows);
  col = std::clamp(at.col, 1, console::kCols);
  // The cursor follows the pointer at each poll.
  if (cursorShown_) console_.GetScreen().SetPointer(true, row, col);
}

void MouseKit::MouseButtonsDown(int& left, int& middle, int& right) {
  const console::MouseReport at = terminal_.Mouse();
  left = at.left ? 1 : 0;
  middle = at.middle ? 1 : 0;
  right = at.right ? 1 : 0;
  // Comes after the report has been copied out. PollMouse reads the position first, so this call
  // ends its read.
  terminal_.MousePolled();
}

void MouseKit::SetReporting(bool on) { terminal_.SetMouseReporting(on); }

}  // namespace input
