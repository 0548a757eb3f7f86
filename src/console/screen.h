#pragma once
// The 25 by 80 text screen: a cell holds a code page 437 character and a
// colour. Foreground 0-15, plus 16 for blinking; background 0-7.

#include <array>
#include <cstdint>
#include <string>

namespace console {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
inline constexpr int kBlinkBit = 16;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  bool operator==(const Cell& other) const {
    return ch == other.ch && fg == other.fg && bg == other.bg;
  }
};

class Screen {
 public:
  Screen();

  // Rows and columns are 1-based, as everywhere in the game.
  const Cell& At(int row, int col) const { return cells_[Index(row, col)]; }
  void Put(int row, int col, Cell cell) {
    Cell& at = cells_[Index(row, col)];
    if (at == cell) return;
    at = cell;
    ++changes_;
  }
  // Writes the characters of `text` from (row, col) on in one colour, as far
  // as the row goes; returns how many were written.
  int PutRun(int row, int col, const char* text, int length, std::uint8_t fg, std::uint8_t bg) {
    const int n = length < kCols - col + 1 ? length : kCols - col + 1;
    Cell* at = &cells_[Index(row, col)];
    for (int i = 0; i < n; ++i, ++at) {
      const std::uint8_t ch = static_cast<std::uint8_t>(text[i]);
      if (at->ch == ch && at->fg == fg && at->bg == bg) continue;
      *at = Cell{ch, fg, bg};
      ++changes_;
    }
    return n;
  }
  void Fill(Cell cell);
  // Moves every row up by one and blanks the last; counted, since the game
  // itself must never make the screen scroll.
  void ScrollUp(Cell blank);

  // The mouse cursor is drawn on top of the cells, never into them: the
  // cell under it shows with both colours inverted (each exclusive-or 7).
  void SetPointer(bool shown, int row, int col);
  bool PointerShown() const { return pointerShown_; }
  int PointerRow() const { return pointerRow_; }
  int PointerCol() const { return pointerCol_; }
  Cell Visible(int row, int col) const;

  // Counts of what happened to the screen, for change detection and tests.
  std::uint64_t Changes() const { return changes_; }
  int Scrolls() const { return scrolls_; }

  // One row as UTF-8 text (for tests and messages).
  std::string RowText(int row) const;

 private:
  static int Index(int row, int col) { return (row - 1) * kCols + (col - 1); }
  std::array<Cell, kRows * kCols> cells_{};
  bool pointerShown_ = false;
  int pointerRow_ = 1;
  int pointerCol_ = 1;
  std::uint64_t changes_ = 0;
  int scrolls_ = 0;
};

}  // namespace console
