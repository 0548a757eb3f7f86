#include "console/screen.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace console {
namespace {

// The screen as plain cells, written one by one: what every run, fill and
// copy of the screen must come to.
struct CellModel {
  Cell cells[kRows + 1][kCols + 1];
  CellModel() {
    for (auto& row : cells)
      for (Cell& c : row) c = Cell{};
  }
  // True when a cell changed.
  bool Put(int row, int col, Cell cell) {
    const bool changed = !(cells[row][col] == cell);
    cells[row][col] = cell;
    return changed;
  }
};

void ExpectSame(const Screen& screen, const CellModel& model, const std::string& step) {
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kCols; ++col)
      ASSERT_EQ(screen.At(row, col), model.cells[row][col]) << step << " at row " << row << ", column " << col;
}

// One write to both, and whether the change count moved exactly when a cell
// changed.
template <typename ScreenWrite, typename ModelWrite>
void Both(Screen& screen, CellModel& model, const std::string& step, ScreenWrite onScreen, ModelWrite onModel) {
  const auto before = screen.Changes();
  onScreen();
  const bool changed = onModel();
  EXPECT_EQ(screen.Changes() != before, changed) << step;
  ExpectSame(screen, model, step);
}

void WriteRun(Screen& screen, CellModel& model, int row, int col, const std::string& text, Cell colour) {
  Both(screen, model, "run \"" + text + "\" at " + std::to_string(row) + "," + std::to_string(col),
       [&] {
         const int n = screen.PutRun(row, col, text.data(), static_cast<int>(text.size()), colour.fg, colour.bg);
         EXPECT_EQ(n, std::min<int>(static_cast<int>(text.size()), kCols - col + 1));
       },
       [&] {
         bool changed = false;
         for (int i = 0; i < static_cast<int>(text.size()) && col + i <= kCols; ++i)
           changed |= model.Put(row, col + i, Cell{static_cast<std::uint8_t>(text[i]), colour.fg, colour.bg});
         return changed;
       });
}

// The whole screen, or rows `first` to `last` only.
void FillBoth(Screen& screen, CellModel& model, Cell cell, int first = 0, int last = 0) {
  const bool whole = first == 0;
  Both(screen, model, whole ? "fill" : "fill of rows " + std::to_string(first) + " to " + std::to_string(last),
       [&] { whole ? screen.Fill(cell) : screen.FillRows(first, last, cell); },
       [&] {
         bool changed = false;
         for (int row = whole ? 1 : first; row <= (whole ? kRows : last); ++row)
           for (int col = 1; col <= kCols; ++col) changed |= model.Put(row, col, cell);
         return changed;
       });
}

void CopyBoth(Screen& screen, CellModel& model, int from, int to, int col, int length) {
  Both(screen, model, "copy of row " + std::to_string(from) + " to " + std::to_string(to),
       [&] { screen.CopyRun(from, to, col, length); },
       [&] {
         bool changed = false;
         for (int c = col; c < col + length; ++c) changed |= model.Put(to, c, model.cells[from][c]);
         return changed;
       });
}

// The same cells on `rows` rows from `row` down.
void PutCellsBoth(Screen& screen, CellModel& model, int row, int col, const std::vector<Cell>& run, int rows) {
  Both(screen, model, "cells on " + std::to_string(rows) + " rows from " + std::to_string(row) + "," + std::to_string(col),
       [&] { screen.PutCells(row, col, run.data(), static_cast<int>(run.size()), rows); },
       [&] {
         bool changed = false;
         for (int r = row; r < row + rows; ++r)
           for (size_t i = 0; i < run.size(); ++i) changed |= model.Put(r, col + static_cast<int>(i), run[i]);
         return changed;
       });
}

void FillRunBoth(Screen& screen, CellModel& model, int row, int col, int length, int rows, Cell cell) {
  Both(screen, model, "fill of " + std::to_string(length) + " cells on " + std::to_string(rows) + " rows",
       [&] { screen.FillRun(row, col, length, rows, cell); },
       [&] {
         bool changed = false;
         for (int r = row; r < row + rows; ++r)
           for (int c = col; c < col + length; ++c) changed |= model.Put(r, c, cell);
         return changed;
       });
}

TEST(Screen, RunsOfTextAndBlanksAsCellByCell) {
  Screen screen;
  CellModel model;
  const Cell white{' ', 15, 2}, cloth{' ', 2, 2}, cyan{' ', 11, 2};
  const struct {
    int row, col;
    std::string text;
    Cell colour;
  } runs[] = {
      {1, 1, std::string(80, ' '), cloth},  // a whole row of blanks
      {1, 1, std::string(80, ' '), cloth},  // the same again changes nothing
      {1, 1, std::string(80, ' '), white},  // blanks in another colour
      {10, 65, "Bet $", cyan},
      {10, 65, "Bet $", cyan},              // text over the same text changes nothing
      {10, 70, " 25 ", cyan},               // begins and ends with a blank
      {10, 70, "    ", cyan},               // blanks over digits
      {10, 70, "    ", cyan},
      {7, 14, " ::: ", white},              // a card back: blanks at both ends
      {7, 14, " :  ", white},
      {7, 14, "  : ", white},
      {25, 40, std::string(60, 'x'), cyan},  // cut short at column 80
      {25, 80, "  ", cloth},
      {5, 3, "", white},
      {19, 2, std::string(78, ' '), cloth},
      {19, 2, std::string(77, ' ') + "x", cloth},
      {19, 2, "x" + std::string(77, ' '), cloth},
  };
  for (const auto& run : runs) WriteRun(screen, model, run.row, run.col, run.text, run.colour);
}

TEST(Screen, FillAndCopyAsCellByCell) {
  Screen screen;
  CellModel model;
  auto fill = [&](Cell cell) { FillBoth(screen, model, cell); };
  auto copy = [&](int from, int to, int col, int length) { CopyBoth(screen, model, from, to, col, length); };
  // Fills of a new screen in its own colours and in none, a character too.
  fill(Cell{0, 0, 0});
  fill(Cell{});
  fill(Cell{' ', 2, 2});
  fill(Cell{' ', 2, 2});
  // One cell that differs, anywhere, must be filled over.
  for (auto [row, col] : {std::pair{1, 1}, {25, 80}, {13, 40}}) {
    WriteRun(screen, model, row, col, "x", Cell{' ', 2, 2});
    fill(Cell{' ', 2, 2});
  }
  WriteRun(screen, model, 25, 80, " ", Cell{' ', 15, 2});  // the same character in another colour
  fill(Cell{' ', 2, 2});
  fill(Cell{' ', 7, 0});
  WriteRun(screen, model, 6, 8, " ::: \xDB\xDB", Cell{' ', 15, 4});
  copy(6, 7, 8, 7);
  copy(6, 7, 8, 7);
  copy(6, 8, 9, 3);
  copy(6, 7, 80, 1);
  copy(6, 7, 8, 0);
}

TEST(Screen, RowFillsAsCellByCell) {
  Screen screen;
  CellModel model;
  const Cell cloth{' ', 2, 2}, white{' ', 15, 2}, blue{' ', 15, 1};
  const struct {
    Cell cell;
    int first, last;  // 0: the whole screen
  } fills[] = {
      {cloth, 0, 0},
      {white, 18, 23},  // the message frame's rows on the cloth
      {white, 18, 23},  // the same again changes nothing
      {cloth, 18, 18},
      {white, 1, 1},
      {white, 25, 25},
      {blue, 1, 25},    // a third blank, while two are kept
      {cloth, 0, 0},
      {white, 24, 25},
      {cloth, 1, 23},   // the cloth's kept blank must still be the cloth
      {cloth, 0, 0},
  };
  for (const auto& fill : fills) FillBoth(screen, model, fill.cell, fill.first, fill.last);
  // A cell that differs in one row of the block, in its last column too.
  for (auto [row, col] : {std::pair{20, 1}, {23, 80}, {18, 40}}) {
    WriteRun(screen, model, row, col, "x", white);
    FillBoth(screen, model, cloth, 18, 23);
  }
}

TEST(Screen, RandomWritesAsCellByCell) {
  Screen screen;
  CellModel model;
  std::mt19937 random(11);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  for (int step = 0; step < 3000; ++step) {
    // Few characters and colours, so that writes often match what is there.
    const Cell colour{' ', static_cast<std::uint8_t>(pick(1, 2)), 2};
    const int row = pick(1, kRows), col = pick(1, kCols);
    std::string text(static_cast<size_t>(pick(0, 85)), ' ');
    for (char& c : text) c = pick(0, 3) == 0 ? ':' : ' ';
    switch (pick(0, 9)) {
      case 0:
        FillBoth(screen, model, Cell{' ', colour.fg, 2});
        break;
      case 1:
        CopyBoth(screen, model, row, pick(1, kRows), col, pick(0, kCols - col + 1));
        break;
      case 2: {
        const int last = pick(row, kRows);
        FillBoth(screen, model, Cell{' ', colour.fg, static_cast<std::uint8_t>(pick(1, 2))}, row, last);
        break;
      }
      default:
        WriteRun(screen, model, row, col, text, colour);
    }
    if (HasFatalFailure()) return;
  }
}

// Runs of kept cells and blank blocks over several rows, of every length a
// row holds, mixed with text: what the pictures and the message area use.
TEST(Screen, RandomBlocksAsCellByCell) {
  Screen screen;
  CellModel model;
  std::mt19937 random(29);
  auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  auto cell = [&] {
    return Cell{static_cast<std::uint8_t>(pick(0, 2) == 0 ? ':' : ' '), static_cast<std::uint8_t>(pick(1, 2)), 2};
  };
  for (int step = 0; step < 3000; ++step) {
    const int row = pick(1, kRows), col = pick(1, kCols);
    const int length = pick(0, kCols - col + 1);
    const int rows = pick(1, kRows - row + 1);
    switch (pick(0, 2)) {
      case 0: {
        std::vector<Cell> run(static_cast<size_t>(length));
        for (Cell& c : run) c = cell();
        PutCellsBoth(screen, model, row, col, run, std::min(rows, 3));
        break;
      }
      case 1:
        FillRunBoth(screen, model, row, col, length, rows, Cell{' ', static_cast<std::uint8_t>(pick(1, 2)), 2});
        break;
      default: {
        std::string text(static_cast<size_t>(length), ' ');
        for (char& c : text) c = pick(0, 2) == 0 ? ':' : ' ';
        WriteRun(screen, model, row, col, text, cell());
      }
    }
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace console
