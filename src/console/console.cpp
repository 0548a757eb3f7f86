#include "console/console.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "console/number_format.h"

namespace console {
namespace {

// Polls of an empty keyboard, with nothing drawn in between, after which the
// game is taken to be waiting. A flush of keys typed ahead is no wait loop
// and does not count (FlushKeys); a pass of a turn that polls the keyboard
// and the mouse once each and then draws stays below it. What was drawn is shown at the first
// of them, not the last: the player sees the answer to a key at once.
constexpr int kIdlePollLimit = 4;

bool HasCommaOutsideQuotes(const std::string& text) {
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) return true;
  }
  return false;
}

}  // namespace

Console::Console(Terminal& terminal) : terminal_(terminal) {}

void Console::ClearScreen() {
  screen_.Fill(Blank());
  row_ = 1;
  col_ = 1;
}

void Console::MoveCursorClamped(int row, int col) {
  ++outOfRange_;
  row_ = std::clamp(row, 1, kRows);
  col_ = std::clamp(col, 1, kCols);
}

void Console::PrintCharClamped(int row, int col, unsigned char ch) {
  MoveCursor(row, col);
  PrintText(std::string_view(reinterpret_cast<const char*>(&ch), 1));
}

void Console::PutChar(unsigned char ch) {
  if (col_ > kCols) {
    col_ = 1;
    ++row_;
  }
  if (row_ > kRows) {
    screen_.ScrollUp(Blank());
    row_ = kRows;
  }
  screen_.Put(row_, col_, Cell{ch, static_cast<std::uint8_t>(fg_), static_cast<std::uint8_t>(bg_)});
  ++col_;
}

void Console::PrintWrapped(std::string_view text) {
  const auto fg = static_cast<std::uint8_t>(fg_);
  const auto bg = static_cast<std::uint8_t>(bg_);
  size_t done = 0;
  while (done < text.size()) {
    if (col_ > kCols || row_ > kRows) {
      PutChar(static_cast<unsigned char>(text[done++]));  // wraps, or scrolls
      continue;
    }
    const int n = screen_.PutRun(row_, col_, text.data() + done, static_cast<int>(text.size() - done), fg, bg);
    col_ += n;
    done += static_cast<size_t>(n);
  }
}

void Console::PrintFraction(float value) {
  PrintText(NumberText(value));
  PrintText(" ");
}

void Console::SayNumber(float value) {
  WholeNumberBuffer buffer;
  std::string room;
  const std::string_view text = PrintedNumberText(value, buffer, room);
  Say(text);
  PrintText(text);
}

void Console::PrintLine(std::string_view text) {
  PrintText(text);
  col_ = 1;
  if (++row_ > kRows) {
    screen_.ScrollUp(Blank());
    row_ = kRows;
  }
}

bool Console::ShowChangesSinceLastPoll() {
  if (screen_.Changes() == changesAtLastPoll_) return false;
  changesAtLastPoll_ = screen_.Changes();
  Refresh();
  return true;
}

bool Console::NoteEmptyPoll() {
  if (ShowChangesSinceLastPoll()) {
    idlePolls_ = 0;
    return false;
  }
  if (++idlePolls_ < kIdlePollLimit) return false;
  Refresh();
  terminal_.WaitIdle();
  CheckExit();
  return true;
}

std::string Console::ReadKey() {
  CheckExit();
  std::string key = terminal_.TakeKey();
  if (!key.empty()) {
    idlePolls_ = 0;
    return key;
  }
  // A key that arrived during the wait ends the wait loop; without a wait
  // there is nothing new to read.
  if (!NoteEmptyPoll()) return key;
  key = terminal_.TakeKey();
  if (!key.empty()) idlePolls_ = 0;
  return key;
}

std::string Console::FlushKeys(int polls) {
  std::string key;
  for (int i = 0; i < polls; ++i) {
    CheckExit();
    key = terminal_.TakeKey();
    if (key.empty()) {
      // The first empty poll shows what was drawn, as any poll does; the
      // rest of the flush would find nothing more.
      ShowChangesSinceLastPoll();
      break;
    }
  }
  idlePolls_ = 0;
  return key;
}

void Console::SetTyping(TypedText what) {
  if (what == typing_) return;
  typing_ = what;
  terminal_.SetTyping(what);
}

std::string Console::ReadLine(int maxColumn, TypedText what) {
  const TypingScope typing(*this, what);
  const int startRow = row_;
  const int startCol = col_;
  const int redoRow = std::min(startRow + 1, kRows);
  bool redoShown = false;
  for (;;) {
    MoveCursor(startRow, startCol);
    PrintText("? ");
    std::string text;
    for (;;) {
      std::string key = ReadKey();
      if (key.size() != 1) continue;  // nothing typed, or an extended key
      const unsigned char c = static_cast<unsigned char>(key[0]);
      if (c == 13) break;
      if (c == 8) {
        if (text.empty()) continue;
        text.pop_back();
        MoveCursor(row_, col_ - 1);
        PrintText(" ");
        MoveCursor(row_, col_ - 1);
        continue;
      }
      if (c < 32 || c == 127 || col_ > maxColumn) continue;
      text += static_cast<char>(c);
      PutChar(c);
    }
    if (!HasCommaOutsideQuotes(text)) {
      if (redoShown) {
        MoveCursor(redoRow, startCol);
        PrintText(std::string(std::strlen("Redo from start"), ' '));
      }
      row_ = std::min(startRow + 1, kRows);
      col_ = 1;
      return text;
    }
    // More than one item: wipe the line and ask again.
    MoveCursor(startRow, startCol);
    PrintText(std::string(text.size() + 2, ' '));
    MoveCursor(redoRow, startCol);
    PrintText("Redo from start");
    redoShown = true;
  }
}

void Console::Pause(float seconds) {
  CheckExit();
  Refresh();
  const int whole = RoundHalfEven(seconds);
  if (whole <= 0) {
    while (!terminal_.KeyWaiting()) {
      terminal_.WaitIdle();
      CheckExit();
    }
    return;
  }
  const double deadline = terminal_.Now() + whole;
  while (!terminal_.KeyWaiting() && terminal_.Now() < deadline) {
    terminal_.WaitUntil(deadline);
    CheckExit();
  }
}

void Console::Delay(double seconds) {
  CheckExit();
  Refresh();
  terminal_.Sleep(seconds);
}

double Console::ClockSeconds() { return terminal_.SecondsSinceMidnight(); }

std::string Console::ClockTime() {
  const long total = static_cast<long>(ClockSeconds()) % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02ld:%02ld:%02ld", total / 3600, (total / 60) % 60, total % 60);
  return buf;
}

void Console::SeedRandom(double seed) {
  std::uint64_t bits;
  std::memcpy(&bits, &seed, sizeof bits);
  std::seed_seq seq{static_cast<std::uint32_t>(bits), static_cast<std::uint32_t>(bits >> 32)};
  random_.seed(seq);
}

void Console::Refresh() {
  // A screen the terminal already shows is not sent again.
  if (presented_ && screen_.Changes() == presentedChanges_) return;
  terminal_.Present(screen_);
  presentedChanges_ = screen_.Changes();
  presented_ = true;
}

}  // namespace console
