#pragma once
// The 25 by 80 text screen: a cell holds a code page 437 character and a
// colour. Foreground 0-15, plus 16 for blinking; background 0-7.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace console {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;
inline constexpr int kBlinkBit = 16;

// The PC's sixteen text colours as 0xRRGGBB, in the PC's order: what every
// device shows, whatever its own palette.
inline constexpr unsigned kPcRgb[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA,
                                        0xAA5500, 0xAAAAAA, 0x555555, 0x5555FF, 0x55FF55, 0x55FFFF,
                                        0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 7;
  std::uint8_t bg = 0;
  // Always zero: a cell is one 32-bit word, compared and copied as one.
  std::uint8_t spare = 0;
  bool operator==(const Cell& other) const { return Word() == other.Word(); }
  // The cell as the one word it is stored and compared as.
  std::uint32_t Word() const {
    std::uint32_t word;
    std::memcpy(&word, this, sizeof word);
    return word;
  }
};

class Screen {
 public:
  Screen();

  // Rows and columns are 1-based, as everywhere in the game.
  const Cell& At(int row, int col) const { return cells_[Index(row, col)]; }
  void Put(int row, int col, Cell cell) {
    Cell& at = cells_[Index(row, col)];
    const std::uint32_t word = cell.Word();
    if (at.Word() == word) return;
    std::memcpy(static_cast<void*>(&at), &word, sizeof word);
    ++changes_;
  }
  // Writes the characters of `text` from (row, col) on in one colour, as far
  // as the row goes; returns how many were written.
  int PutRun(int row, int col, const char* text, int length, std::uint8_t fg, std::uint8_t bg) {
    const int n = length < kCols - col + 1 ? length : kCols - col + 1;
    if (n > 0) PutText(Index(row, col), text, n, fg, bg);
    return n < 0 ? 0 : n;
  }
  // `length` cells from (row, col) on become `run`, on `rows` rows from
  // `row` down; the run must lie on the row.
  void PutCells(int row, int col, const Cell* run, int length, int rows = 1);
  // `length` cells of row `from` from column `col` on are copied onto row
  // `to`; the run must lie on the row.
  void CopyRun(int from, int to, int col, int length);
  // Every cell becomes `cell`.
  void Fill(Cell cell) { FillRows(1, kRows, cell); }
  // `length` cells from (row, col) on become `cell`, on `rows` rows from
  // `row` down; the run must lie on the row. Counted once.
  void FillRun(int row, int col, int length, int rows, Cell cell);
  // Every cell of rows `first` to `last` becomes `cell`: the rows lie one
  // after the other, so they are compared and copied as one block.
  void FillRows(int first, int last, Cell cell);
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

  // Counts of what happened to the screen: Changes() moves whenever a cell
  // or the pointer changed (by one for each write that changed something),
  // and only then, which is how the console knows that something was drawn.
  std::uint64_t Changes() const { return changes_; }
  int Scrolls() const { return scrolls_; }

  // One row as UTF-8 text (for tests and messages).
  std::string RowText(int row) const;

 private:
  static int Index(int row, int col) { return (row - 1) * kCols + (col - 1); }
  void PutText(int first, const char* text, int length, std::uint8_t fg, std::uint8_t bg);
  // `length` cells from index `first` become the cells laid out at `run`,
  // compared and copied as one block, counted as one change.
  void PutBlock(int first, const Cell* run, int length);
  std::array<Cell, kRows * kCols> cells_{};
  bool pointerShown_ = false;
  int pointerRow_ = 1;
  int pointerCol_ = 1;
  std::uint64_t changes_ = 0;
  // Whole screens of one cell, kept for the blanks that fill rows: the
  // cloth and the message frame's blank.
  const Cell* UniformScreen(Cell cell);
  struct FilledScreen {
    Cell cell;
    std::array<Cell, kRows * kCols> cells{};
  };
  std::array<FilledScreen, 2> filled_{};
  int nextFilled_ = 0;
  int scrolls_ = 0;
};

}  // namespace console
