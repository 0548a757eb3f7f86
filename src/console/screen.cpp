#include "console/screen.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "console/cp437.h"

namespace console {

// A cell is one word: runs are laid out, compared and copied as words. A
// word holds the cell's bytes in the cell's own order, whatever the machine's
// byte order: it is made from a cell, or has the character put where the
// layout says it lies.
static_assert(sizeof(Cell) == 4 && std::is_trivially_copyable_v<Cell>);

Screen::Screen() { cells_.fill(Cell{}); }

const Cell* Screen::UniformScreen(Cell cell) {
  for (const FilledScreen& filled : filled_)
    if (filled.cell == cell) return filled.cells.data();
  // Laid out in the next slot in turn.
  FilledScreen& filled = filled_[static_cast<size_t>(nextFilled_)];
  nextFilled_ = (nextFilled_ + 1) % static_cast<int>(filled_.size());
  filled.cell = cell;
  filled.cells.fill(cell);
  return filled.cells.data();
}

namespace {

// Long runs (whole rows and screens) are compared and copied by the C
// library, which does it fastest.
[[gnu::noinline]] bool CopyLongIfDifferent(std::uint8_t* to, const std::uint8_t* from, size_t bytes) {
  if (std::memcmp(to, from, bytes) == 0) return false;
  std::memcpy(to, from, bytes);
  return true;
}

std::uint32_t Load(const void* at) {
  std::uint32_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

void Store(void* at, std::uint32_t word) { std::memcpy(at, &word, sizeof word); }

// The short runs are written whole, whether or not they differ (writing a
// cell as it is changes nothing), and compared on the way: one pass, no copy
// laid out first. `length` cells go over `to` one word at a time, the word of
// cell i given by `cell(i)`; true when any differed.
template <typename CellWord>
[[gnu::always_inline]] inline bool WordsIfDifferent(Cell* cells, int length, CellWord cell) {
  auto* to = reinterpret_cast<std::uint8_t*>(cells);
  std::uint32_t diff = 0;
  for (int i = 0; i < length; ++i) {
    const std::uint32_t in = cell(i);
    diff |= in ^ Load(to + 4 * i);
    Store(to + 4 * i, in);
  }
  return diff != 0;
}

[[gnu::always_inline]] inline bool CopyCellsIfDifferent(Cell* to, const Cell* from, int length) {
  const auto* words = reinterpret_cast<const std::uint8_t*>(from);
  return WordsIfDifferent(to, length, [words](int i) { return Load(words + 4 * i); });
}

// Where a cell's character lies in its word, found from the layout itself.
// The compilers' own bit cast: the C++ library that Emscripten ships has no
// std::bit_cast yet.
constexpr int kCharShift = std::countr_zero(__builtin_bit_cast(std::uint32_t, Cell{1, 0, 0}));

[[gnu::always_inline]] inline bool TextIfDifferent(Cell* to, const char* text, int length, std::uint8_t fg,
                                                   std::uint8_t bg) {
  const std::uint32_t colours = Cell{0, fg, bg}.Word();
  return WordsIfDifferent(
      to, length, [=](int i) { return colours | std::uint32_t{static_cast<std::uint8_t>(text[i])} << kCharShift; });
}

// A run of cells copied over `to`: the short ones in one pass, the long ones
// by the C library.
[[gnu::always_inline]] inline bool CopyRunIfDifferent(Cell* to, const Cell* from, int length) {
  if (length <= 24) return CopyCellsIfDifferent(to, from, length);
  return CopyLongIfDifferent(reinterpret_cast<std::uint8_t*>(to), reinterpret_cast<const std::uint8_t*>(from),
                             static_cast<size_t>(length) * sizeof(Cell));
}

}  // namespace

void Screen::PutBlock(int first, const Cell* run, int length) {
  if (CopyRunIfDifferent(&cells_[static_cast<size_t>(first)], run, length)) ++changes_;
}

void Screen::PutCells(int row, int col, const Cell* run, int length, int rows) {
  if (length <= 0) return;
  bool changed = false;
  Cell* to = &cells_[static_cast<size_t>(Index(row, col))];
  // The length is looked at once for all the rows.
  if (length <= 24) {
    for (int r = 0; r < rows; ++r) changed |= CopyCellsIfDifferent(to + r * kCols, run, length);
  } else {
    for (int r = 0; r < rows; ++r) changed |= CopyRunIfDifferent(to + r * kCols, run, length);
  }
  if (changed) ++changes_;
}

void Screen::PutText(int first, const char* text, int length, std::uint8_t fg, std::uint8_t bg) {
  if (TextIfDifferent(&cells_[static_cast<size_t>(first)], text, length, fg, bg)) ++changes_;
}

void Screen::FillRows(int first, int last, Cell cell) {
  if (first < 1 || last > kRows || first > last) return;
  const int from = Index(first, 1);
  const size_t bytes = static_cast<size_t>(last - first + 1) * kCols * sizeof(Cell);
  if (CopyLongIfDifferent(reinterpret_cast<std::uint8_t*>(&cells_[static_cast<size_t>(from)]),
                          reinterpret_cast<const std::uint8_t*>(UniformScreen(cell) + from), bytes))
    ++changes_;
}

void Screen::FillRun(int row, int col, int length, int rows, Cell cell) {
  if (length <= 0 || rows <= 0) return;
  // Compared and copied row by row from a kept screen of the same cell.
  const Cell* filled = UniformScreen(cell);
  const size_t bytes = static_cast<size_t>(length) * sizeof(Cell);
  bool changed = false;
  for (int r = row; r < row + rows; ++r) {
    const int at = Index(r, col);
    changed |= CopyLongIfDifferent(reinterpret_cast<std::uint8_t*>(&cells_[static_cast<size_t>(at)]),
                                   reinterpret_cast<const std::uint8_t*>(filled + at), bytes);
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
  for (int col = 1; col <= kCols; ++col) AppendGlyphUtf8(text, At(row, col).ch);
  return text;
}

}  // namespace console
