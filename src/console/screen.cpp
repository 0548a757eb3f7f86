#include "console/screen.h"

#include <algorithm>

#include "console/cp437.h"

namespace console {

Screen::Screen() { cells_.fill(Cell{}); }

void Screen::Fill(Cell cell) {
  for (Cell& c : cells_) {
    if (!(c == cell)) {
      c = cell;
      ++changes_;
    }
  }
}

void Screen::ScrollUp(Cell blank) {
  std::copy(cells_.begin() + kCols, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kCols, cells_.end(), blank);
  ++scrolls_;
  ++changes_;
}

void Screen::SetPointer(bool shown, int row, int col) {
  row = std::clamp(row, 1, kRows);
  col = std::clamp(col, 1, kCols);
  if (shown == pointerShown_ && (!shown || (row == pointerRow_ && col == pointerCol_))) return;
  pointerShown_ = shown;
  pointerRow_ = row;
  pointerCol_ = col;
  ++changes_;
}

Cell Screen::Visible(int row, int col) const {
  Cell c = At(row, col);
  if (pointerShown_ && row == pointerRow_ && col == pointerCol_) {
    c.fg = static_cast<std::uint8_t>(c.fg ^ 7);
    c.bg = static_cast<std::uint8_t>(c.bg ^ 7);
  }
  return c;
}

std::string Screen::RowText(int row) const {
  std::string text;
  for (int col = 1; col <= kCols; ++col) text += GlyphUtf8(At(row, col).ch);
  return text;
}

}  // namespace console
