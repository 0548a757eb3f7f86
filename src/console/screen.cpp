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

const Cell* Screen::UniformRow(Cell cell) {
  for (const UniformRowSlot& slot : uniformRows_)
    if (slot.cell == cell) return slot.cells.data();
  UniformRowSlot& slot = uniformRows_[static_cast<size_t>(nextUniformRow_)];
  nextUniformRow_ = (nextUniformRow_ + 1) % static_cast<int>(uniformRows_.size());
  slot.cell = cell;
  slot.cells.fill(cell);
  return slot.cells.data();
}

void Screen::PutText(int first, const char* text, int length, std::uint8_t fg, std::uint8_t bg) {
  // Raw bytes, laid out as cells: no cell is set up before it is written.
  alignas(Cell) std::uint8_t run[kCols * sizeof(Cell)];
  for (int i = 0; i < length; ++i) {
    run[3 * i] = static_cast<std::uint8_t>(text[i]);
    run[3 * i + 1] = fg;
    run[3 * i + 2] = bg;
  }
  PutBlock(first, run, length);
}

void Screen::PutBlock(int first, const void* run, int length) {
  Cell* at = &cells_[static_cast<size_t>(first)];
  const size_t bytes = static_cast<size_t>(length) * sizeof(Cell);
  if (std::memcmp(at, run, bytes) == 0) return;
  std::memcpy(at, run, bytes);
  ++changes_;
}

void Screen::Fill(Cell cell) {
  const Cell* blank = UniformRow(cell);
  bool changed = false;
  for (int first = 0; first < kRows * kCols; first += kCols) {
    Cell* row = &cells_[static_cast<size_t>(first)];
    if (std::memcmp(row, blank, sizeof(Cell) * kCols) == 0) continue;
    std::memcpy(row, blank, sizeof(Cell) * kCols);
    changed = true;
  }
  if (changed) ++changes_;
}

void Screen::CopyRun(int from, int to, int col, int length) {
  if (length > 0 && from != to) PutBlock(Index(to, col), &cells_[Index(from, col)], length);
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
