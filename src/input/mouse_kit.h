#pragma once
// The mouse kit: the six driver operations the game uses, here over the
// terminal's mouse reports instead of a DOS driver.

#include <string>

#include "console/console.h"
#include "console/terminal.h"

namespace input {

class MouseKit {
 public:
  MouseKit(console::Terminal& terminal, console::Console& console)
      : terminal_(terminal), console_(console) {}

  // 1 when the terminal offers a mouse, else 0.
  void MouseDriverPresent(int& present);
  // Resets the driver: `value` becomes the button count; the cursor is off.
  void MouseReset(int& value);
  // "major.mm", the minor version as two digits.
  void MouseVersionText(std::string& text);
  // 1 shows the cursor only when hidden, 0 hides it only when shown, so
  // calls never nest.
  void MouseCursorVisible(int flag);
  // The 1-based text cell under the pointer.
  void MouseTextPosition(int& row, int& col, int text);
  // 1 for each button held down.
  void MouseButtonsDown(int& left, int& middle, int& right);

  // Mouse reports are asked of the terminal only while the mouse is in use,
  // so that a keyboard player keeps the terminal's own selection.
  void SetReporting(bool on);
  bool CursorShown() const { return cursorShown_; }

 private:
  console::Terminal& terminal_;
  console::Console& console_;
  bool cursorShown_ = false;
};

}  // namespace input
