#include "terminals/curses/ansi_screen.h"

#include <cstring>

#include "console/cp437.h"

namespace console {
namespace {

// The PC's colour order (1 blue, 4 red, 6 brown) on the ANSI one.
constexpr int kPcToAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

void AppendNumber(std::string& out, int n) {
  if (n >= 10) AppendNumber(out, n / 10);
  out += static_cast<char>('0' + n % 10);
}

int Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

}  // namespace

bool AnsiScreen::Update(const Screen& screen, Cells& shown, std::string& out) {
  bool any = false;
  for (int row = 1; row <= kRows; ++row) {
    // Most rows of most frames are as they were.
    const Cell* first = &shown[(row - 1) * kCols];
    if ((!screen.PointerShown() || row != screen.PointerRow()) &&
        std::memcmp(first, &screen.At(row, 1), kCols * sizeof(Cell)) == 0)
      continue;
    for (int col = 1; col <= kCols; ++col) {
      // The pointer's cell is the one whose look differs from the model's.
      const bool pointer = screen.PointerShown() && row == screen.PointerRow() && col == screen.PointerCol();
      const Cell cell = pointer ? screen.Visible(row, col) : screen.At(row, col);
      Cell& old = shown[(row - 1) * kCols + (col - 1)];
      if (cell == old) continue;
      const CellLook look = LookOf(cell, true);
      const bool same = old.ch != 0 && LookOf(old, true).SameAs(look);
      old = cell;
      if (same) continue;  // another cell model, the same look
      any = true;
      // Most changed cells follow the one before, in the colours set.
      if (row_ != row || col_ != col) MoveTo(screen, row, col, out);
      if (!ColoursSet(look)) SetColours(look, out);
      PutGlyph(look.ch, out);
      col_ = col + 1;
      if (col_ > kCols) row_ = 0;
    }
  }
  return any;
}

void AnsiScreen::MoveTo(const Screen& screen, int row, int col, std::string& out) {
  if (row_ == row && col_ == col) return;
  // ESC [ row ; col H, the column left out when it is the first.
  int best = 3 + Digits(row) + (col > 1 ? 1 + Digits(col) : 0);
  enum { kPosition, kReturn, kNewLine, kForward, kAgain, kBack } how = kPosition;
  if (row_ == row && col == 1 && best > 1) {
    best = 1, how = kReturn;
  } else if (row_ != 0 && row == row_ + 1 && col == 1 && best > 2) {
    best = 2, how = kNewLine;
  } else if (row_ == row && col > col_) {
    const int n = col - col_;
    const int forward = 3 + (n > 1 ? Digits(n) : 0);  // ESC [ n C
    if (forward < best) best = forward, how = kForward;
    // The cells between written again, when they are in the colours set.
    int again = 0;
    for (int c = col_; c < col && again < best; ++c) {
      const CellLook skipped = LookOf(screen.Visible(row, c), true);
      if (!ColoursSet(skipped)) {
        again = best;
        break;
      }
      again += GlyphBytes(skipped.ch);
    }
    if (again < best) best = again, how = kAgain;
  } else if (row_ == row && col < col_ && col_ - col < best) {
    best = col_ - col, how = kBack;
  }
  switch (how) {
    case kPosition:
      out += "\033[";
      AppendNumber(out, row);
      if (col > 1) {
        out += ';';
        AppendNumber(out, col);
      }
      out += 'H';
      break;
    case kReturn: out += '\r'; break;
    case kNewLine: out += "\r\n"; break;
    case kForward:
      out += "\033[";
      if (col - col_ > 1) AppendNumber(out, col - col_);
      out += 'C';
      break;
    case kAgain:
      for (int c = col_; c < col; ++c) PutGlyph(LookOf(screen.Visible(row, c), true).ch, out);
      break;
    case kBack: out.append(static_cast<size_t>(col_ - col), '\b'); break;
  }
  row_ = row;
  col_ = col;
}

void AnsiScreen::SetColours(const CellLook& look, std::string& out) {
  out += "\033[";
  bool first = true;
  auto part = [&](int code) {
    if (!first) out += ';';
    first = false;
    AppendNumber(out, code);
  };
  // Colours not known: from the terminal's plain state, everything set.
  if (!colours_) part(0);
  if (look.blink != (colours_ && current_.blink)) part(look.blink ? 5 : 25);
  if (!colours_ || look.fg != current_.fg) part((look.fg >= 8 ? 90 : 30) + kPcToAnsi[look.fg & 7]);
  if (!colours_ || look.bg != current_.bg) part((look.bg >= 8 ? 100 : 40) + kPcToAnsi[look.bg & 7]);
  out += 'm';
  current_ = look;
  colours_ = true;
}

int AnsiScreen::GlyphBytes(unsigned char ch) const {
  return utf8_ ? Utf8Bytes(GlyphCodePoint(ch)) : 1;
}

void AnsiScreen::PutGlyph(unsigned char ch, std::string& out) const {
  if (ch >= 0x20 && ch < 0x7F) {
    out += static_cast<char>(ch);  // the same glyph in both
  } else if (utf8_) {
    AppendGlyphUtf8(out, ch);
  } else {
    out += GlyphAscii(ch);
  }
}

}  // namespace console
