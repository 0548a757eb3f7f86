#pragma once
// The console services: every Part draws and reads through these.

#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "console/number_format.h"
#include "console/screen.h"
#include "console/terminal.h"

namespace console {

// Thrown out of any console call once a signal asked the program to end, so
// that the game leaves through its exit path.
struct ExitRequest : std::runtime_error {
  ExitRequest() : std::runtime_error("exit requested") {}
};

class Console {
 public:
  explicit Console(Terminal& terminal);

  void ClearScreen();
  void SetColor(int foreground, int background) {
    fg_ = foreground & 31;
    bg_ = background & 7;
  }
  void SetForeground(int foreground) { fg_ = foreground & 31; }
  void MoveCursor(int row, int col) {
    if (row < 1 || row > kRows || col < 1 || col > kCols) return MoveCursorClamped(row, col);
    row_ = row;
    col_ = col;
  }
  void PrintText(std::string_view text) {
    // Most text fits on its row: one run of cells.
    const int length = static_cast<int>(text.size());
    if (row_ > kRows || col_ + length - 1 > kCols) return PrintWrapped(text);
    col_ += screen_.PutRun(row_, col_, text.data(), length, static_cast<std::uint8_t>(fg_),
                           static_cast<std::uint8_t>(bg_));
  }
  // The text about to be printed at the print position is a message or a
  // prompt of the game's: the terminal is told, for a player who listens.
  void Say(std::string_view text) { terminal_.Say(row_, col_, text); }
  // A number as PrintNumber prints it, said and printed: the amounts in a
  // message are heard with it.
  void SayNumber(float value);
  // What the table shows in pictures, told in words to a player who
  // listens; nothing is printed.
  void Describe(std::string_view sentence) { terminal_.Describe(sentence); }
  bool ReadAloud() { return terminal_.ReadAloud(); }
  void PrintNumber(float value) {
    // Whole amounts, the common case, go out in one run.
    WholeNumberBuffer buffer;
    if (const std::string_view whole = WholeNumberText(value, buffer); !whole.empty()) return PrintText(whole);
    PrintFraction(value);
  }
  // Puts `length` cells from (row, col) on as they are, colours and all, on
  // `rows` rows from `row` down; the print position stays. For drawings kept
  // from an earlier frame.
  void PutCells(int row, int col, const Cell* cells, int length, int rows = 1) {
    screen_.PutCells(row, col, cells, length, rows);
  }
  // Copies `length` cells of row `from`, from column `col` on, onto row `to`
  // as they are, colours and all; the print position stays. For rows that
  // show alike, drawn once.
  void CopyCells(int from, int to, int col, int length) { screen_.CopyRun(from, to, col, length); }
  // Rows `first` to `last` blank in the current colour, every column; the
  // print position stays.
  void BlankRows(int first, int last) {
    screen_.FillRows(first, last, Blank());
  }
  // `length` cells from (row, col) on blank in the current colour, on `rows`
  // rows from `row` down; the print position stays.
  void BlankCells(int row, int col, int length, int rows) {
    screen_.FillRun(row, col, length, rows, Blank());
  }
  // One character at (row, col) in the current colour, as MoveCursor and
  // PrintText would print it: the print position goes behind it.
  void PrintCharAt(int row, int col, unsigned char ch) {
    if (row < 1 || row > kRows || col < 1 || col > kCols) return PrintCharClamped(row, col, ch);
    screen_.Put(row, col, Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
    row_ = row;
    col_ = col + 1;
  }
  // PrintText then a line break: the print position goes to column 1 of the
  // next row.
  void PrintLine(std::string_view text = {});

  // Never waits: "" when no key is queued.
  std::string ReadKey();
  // Up to `polls` reads of keys typed ahead, thrown away; never waits, and
  // counts nothing towards a wait loop. Returns what the last read gave.
  std::string FlushKeys(int polls);
  // "? ", echo, Backspace, ENTER; a comma outside quotation marks asks again
  // with "Redo from start". `maxColumn` is the last column a typed character
  // may take, so that the line never leaves its region.
  std::string ReadLine(int maxColumn = 79, TypedText what = TypedText::kText);
  // Whole seconds, or until a key is pressed (the key stays queued); zero or
  // less waits for a key only.
  void Pause(float seconds);
  // A short delay that keys do not cut short (the flash of a command).
  void Delay(double seconds);
  // Marks the end of one animation frame.
  void AnimationFrame(Pace pace) {
    CheckExit();
    terminal_.Frame(screen_, pace);
    presentedChanges_ = screen_.Changes();
    presented_ = true;
  }

  double ClockSeconds();
  std::string ClockTime();
  float Random() { return static_cast<float>(RandomBits()) * (1.0f / 16777216.0f); }
  // The 24 random bits behind Random(): Random() is this over 2^24.
  std::uint32_t RandomBits() { return static_cast<std::uint32_t>(random_() >> 8); }
  void SeedRandom(double seed);

  // Sends what changed to the terminal; nothing when the screen is as the
  // terminal last showed it.
  void Refresh();
  // Called by every poll that found no input (keyboard or mouse). The first
  // one after a change sends the screen; once the game has polled again and
  // again with nothing drawn in between, it is in a wait loop, and the
  // terminal blocks until input arrives. True when it waited.
  bool NoteEmptyPoll();

  // Whether the game is reading typed text; the terminal is told at once.
  void SetTyping(TypedText what);
  bool Typing() const { return typing_ != TypedText::kNone; }
  TypedText TypingWhat() const { return typing_; }

  Screen& GetScreen() { return screen_; }
  const Screen& GetScreen() const { return screen_; }
  Terminal& GetTerminal() { return terminal_; }
  int Row() const { return row_; }
  int Col() const { return col_; }
  int Foreground() const { return fg_; }
  int Background() const { return bg_; }
  // Prints that fell outside the screen (a fault the game must never make).
  int OutOfRangeWrites() const { return outOfRange_; }

 private:
  void PutChar(unsigned char ch);
  void PrintFraction(float value);
  // Sends the screen when it changed since the last poll that found no
  // input; true when it had.
  bool ShowChangesSinceLastPoll();
  void MoveCursorClamped(int row, int col);
  void PrintCharClamped(int row, int col, unsigned char ch);
  // Text that runs past column 80 onto the next row, or scrolls.
  void PrintWrapped(std::string_view text);
  void CheckExit() {
    if (terminal_.ExitRequested()) throw ExitRequest();
  }
  // A blank in the current colour.
  Cell Blank() const { return Cell{' ', static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)}; }

  Terminal& terminal_;
  Screen screen_;
  int row_ = 1;
  int col_ = 1;
  int fg_ = 7;
  int bg_ = 0;
  int outOfRange_ = 0;
  int idlePolls_ = 0;
  TypedText typing_ = TypedText::kNone;
  std::uint64_t changesAtLastPoll_ = 0;
  std::uint64_t presentedChanges_ = 0;
  bool presented_ = false;
  std::mt19937 random_{0};
};

// The game reads typed text while one of these lives; nested ones give the
// outer one back its state.
class TypingScope {
 public:
  explicit TypingScope(Console& console, TypedText what = TypedText::kText)
      : console_(console), was_(console.TypingWhat()) {
    console_.SetTyping(what);
  }
  ~TypingScope() { console_.SetTyping(was_); }
  TypingScope(const TypingScope&) = delete;
  TypingScope& operator=(const TypingScope&) = delete;

 private:
  Console& console_;
  TypedText was_;
};

}  // namespace console
