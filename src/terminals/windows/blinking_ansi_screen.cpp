/*
 * Blanks blinking glyphs in a copy of the screen during the dark half, then has the ANSI writer
 * send what differs from the cells last shown.
 */
#include "terminals/windows/blinking_ansi_screen.h"

namespace console {

bool BlinkingAnsiScreen::Update(const Screen& screen, double now, std::string& out) {
  phased_ = screen;
  const bool hidden = BlinkHidden(now);
  blinking_ = false;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kCols; ++col) {
      Cell cell = screen.At(row, col);
      if (!(cell.fg & kBlinkBit)) continue;
      blinking_ = true;
      // In the dark half only the background shows.
      if (hidden) {
        cell.ch = ' ';
        phased_.Put(row, col, cell);
      }
    }
  }
  return ansi_.Update(phased_, shown_, out);
}

void BlinkingAnsiScreen::Forget() {
  // Colour 255 marks each position as unknown, so the next Update writes it again.
  shown_.fill(Cell{0, 255, 255});
  ansi_.Forget();
}

}  // namespace console
