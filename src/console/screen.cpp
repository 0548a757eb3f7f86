#include "console/screen.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "console/cp437.h"

namespace console {

// The runs are compared and copied as bytes: a cell is its three bytes.
static_assert(sizeof(Cell) == 3 && std::is_trivially_copyable_v<Cell>);

Screen::Screen() { cells_.fill(Cell{}); }

bool Screen::IsBlank(const char* text, int length) {
  static constexpr auto kSpaces = [] {
    std::array<char, kCols> spaces{};
    spaces.fill(' ');
    return spaces;
  }();
  return std::memcmp(text, kSpaces.data(), static_cast<size_t>(length)) == 0;
}

void Screen::FillRun(int first, int length, Cell cell) {
  Cell* run = &cells_[static_cast<size_t>(first)];
  // The run is unchanged when its first cell is `cell` and every cell equals
  // the one after it.
  const size_t bytes = static_cast<size_t>(length) * sizeof(Cell);
  if (run[0] == cell && std::memcmp(run, run + 1, bytes - sizeof(Cell)) == 0) return;
  run[0] = cell;
  // The filled part doubles with every copy.
  for (size_t done = sizeof(Cell); done < bytes;) {
    const size_t step = std::min(done, bytes - done);
    std::memcpy(reinterpret_cast<char*>(run) + done, run, step);
    done += step;
  }
  ++changes_;
}

void Screen::CopyRun(int from, int to, int col, int length) {
  const Cell* source = &cells_[Index(from, col)];
  Cell* target = &cells_[Index(to, col)];
  const size_t bytes = static_cast<size_t>(length) * sizeof(Cell);
  if (length <= 0 || std::memcmp(source, target, bytes) == 0) return;
  std::memcpy(target, source, bytes);
  ++changes_;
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
