#include "console/screen.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>

#include "console/cp437.h"

namespace console {

// The runs are compared and copied as bytes: a cell is its three bytes, laid
// out by words whose lowest byte comes first.
static_assert(sizeof(Cell) == 3 && std::is_trivially_copyable_v<Cell>);
static_assert(std::endian::native == std::endian::little);

Screen::Screen() { cells_.fill(Cell{}); }

bool Screen::IsBlank(const char* text, int length) {
  static constexpr auto kSpaces = [] {
    std::array<char, kCols> spaces{};
    spaces.fill(' ');
    return spaces;
  }();
  return std::memcmp(text, kSpaces.data(), static_cast<size_t>(length)) == 0;
}

namespace {

// A kept run of cells that are all `cell`: found among the slots, or laid
// out in the next slot in turn.
template <typename Slots>
const Cell* KeptUniform(Slots& slots, int& next, Cell cell) {
  for (const auto& slot : slots)
    if (slot.cell == cell) return slot.cells.data();
  auto& slot = slots[static_cast<size_t>(next)];
  next = (next + 1) % static_cast<int>(slots.size());
  slot.cell = cell;
  slot.cells.fill(cell);
  return slot.cells.data();
}

}  // namespace

const Cell* Screen::UniformRow(Cell cell) { return KeptUniform(uniformRows_, nextUniformRow_, cell); }

const Cell* Screen::UniformScreen(Cell cell) { return KeptUniform(filled_, nextFilled_, cell); }

namespace {

// Copies `bytes` bytes from `from` over `to` when they differ; true when they
// did. Most runs are under sixteen cells: those are compared and copied as
// `N` words, the last of which may overlap the one before it, without a call.
template <typename Word, int N>
bool CopyWordsIfDifferent(std::uint8_t* to, const std::uint8_t* from, size_t bytes) {
  constexpr size_t kWord = sizeof(Word);
  Word in[N], out[N];
  Word differ = 0;
#pragma GCC unroll 8
  for (int k = 0; k < N; ++k) {
    const size_t at = k == N - 1 ? bytes - kWord : k * kWord;
    std::memcpy(&in[k], from + at, kWord);
    std::memcpy(&out[k], to + at, kWord);
    differ |= in[k] ^ out[k];
  }
  if (differ == 0) return false;
#pragma GCC unroll 8
  for (int k = 0; k < N; ++k) std::memcpy(to + (k == N - 1 ? bytes - kWord : k * kWord), &in[k], kWord);
  return true;
}

// A whole row and the other long runs.
[[gnu::noinline]] bool CopyLongIfDifferent(std::uint8_t* to, const std::uint8_t* from, size_t bytes) {
  if (std::memcmp(to, from, bytes) == 0) return false;
  std::memcpy(to, from, bytes);
  return true;
}

[[gnu::always_inline]] inline bool CopyIfDifferent(void* to, const void* from, size_t bytes) {
  auto* t = static_cast<std::uint8_t*>(to);
  const auto* f = static_cast<const std::uint8_t*>(from);
  using W = std::uint64_t;
  switch ((bytes - 1) / 8) {
    case 0:
      if (bytes >= 4) return CopyWordsIfDifferent<std::uint32_t, 2>(t, f, bytes);
      return CopyLongIfDifferent(t, f, bytes);
    case 1: return CopyWordsIfDifferent<W, 2>(t, f, bytes);
    case 2: return CopyWordsIfDifferent<W, 3>(t, f, bytes);
    case 3: return CopyWordsIfDifferent<W, 4>(t, f, bytes);
    case 4: return CopyWordsIfDifferent<W, 5>(t, f, bytes);
    case 5: return CopyWordsIfDifferent<W, 6>(t, f, bytes);
    default: return CopyLongIfDifferent(t, f, bytes);
  }
}

}  // namespace

void Screen::PutBlock(int first, const void* run, int length) {
  if (CopyIfDifferent(&cells_[static_cast<size_t>(first)], run, static_cast<size_t>(length) * sizeof(Cell)))
    ++changes_;
}

void Screen::PutText(int first, const char* text, int length, std::uint8_t fg, std::uint8_t bg) {
  // Raw bytes laid out as cells, each written as one word whose last byte
  // the next cell's word covers again.
  std::uint8_t run[kCols * sizeof(Cell) + 1];
  const std::uint32_t colours = static_cast<std::uint32_t>(fg) << 8 | static_cast<std::uint32_t>(bg) << 16;
#pragma GCC unroll 4
  for (int i = 0; i < length; ++i) {
    const std::uint32_t cell = colours | static_cast<std::uint8_t>(text[i]);
    std::memcpy(run + 3 * i, &cell, sizeof cell);
  }
  if (CopyIfDifferent(&cells_[static_cast<size_t>(first)], run, static_cast<size_t>(length) * sizeof(Cell)))
    ++changes_;
}

void Screen::FillRows(int first, int last, Cell cell) {
  if (first < 1 || last > kRows || first > last) return;
  const int from = Index(first, 1);
  const size_t bytes = static_cast<size_t>(last - first + 1) * kCols * sizeof(Cell);
  if (CopyLongIfDifferent(reinterpret_cast<std::uint8_t*>(&cells_[static_cast<size_t>(from)]),
                          reinterpret_cast<const std::uint8_t*>(UniformScreen(cell) + from), bytes))
    ++changes_;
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
