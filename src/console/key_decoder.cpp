#include "console/key_decoder.h"

#include <algorithm>

#include "console/cp437.h"
#include "console/screen.h"

namespace console {

std::string KeyTextForChar(char32_t ch) {
  if (ch == 13 || ch == 10) return "\r";
  if (ch == 127 || ch == 8) return "\b";
  if (ch < 0x80) return std::string(1, static_cast<char>(ch));
  // A character beyond ASCII counts when code page 437 has it.
  if (ch >= 0x10000) return "";
  const std::string utf8 = Utf8(ch);
  const std::string code = Cp(utf8);
  if (code.size() != 1 || static_cast<unsigned char>(code[0]) < 0x80) return "";
  return code;
}

MouseReport ApplyMouseEvent(MouseReport state, const MouseEventBits& event) {
  state.row = std::clamp(event.y + 1, 1, kRows);
  state.col = std::clamp(event.x + 1, 1, kCols);
  if (event.leftPressed) state.left = true;
  if (event.leftReleased) state.left = false;
  if (event.middlePressed) state.middle = true;
  if (event.middleReleased) state.middle = false;
  if (event.rightPressed) state.right = true;
  if (event.rightReleased) state.right = false;
  return state;
}

}  // namespace console
