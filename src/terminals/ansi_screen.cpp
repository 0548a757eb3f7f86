#include "terminals/ansi_screen.h"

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

// The red, green and blue of one of the 256 colours from 16 up: the cube's
// six levels, then 24 greys.
unsigned Rgb256(int index) {
  if (index >= 232) {
    const unsigned grey = static_cast<unsigned>(8 + 10 * (index - 232));
    return grey << 16 | grey << 8 | grey;
  }
  auto level = [](int step) { return step ? static_cast<unsigned>(55 + 40 * step) : 0u; };
  const int cube = index - 16;
  return level(cube / 36) << 16 | level(cube / 6 % 6) << 8 | level(cube % 6);
}

}  // namespace

int Nearest256(int pc) {
  const unsigned want = kPcRgb[pc & 15];
  int best = 16;
  long bestDistance = -1;
  for (int index = 16; index < 256; ++index) {
    const unsigned rgb = Rgb256(index);
    long distance = 0;
    for (int shift : {16, 8, 0}) {
      const long d = static_cast<long>(want >> shift & 0xFF) - static_cast<long>(rgb >> shift & 0xFF);
      distance += d * d;
    }
    if (bestDistance < 0 || distance < bestDistance) best = index, bestDistance = distance;
  }
  return best;
}

void AppendColour(std::string& out, int pc, bool background, ColourForm form) {
  switch (form) {
    case ColourForm::kSixteen:
      AppendNumber(out, (pc >= 8 ? 90 : 30) + (background ? 10 : 0) + kPcToAnsi[pc & 7]);
      return;
    case ColourForm::k256:
      out += background ? "48;5;" : "38;5;";
      AppendNumber(out, Nearest256(pc));
      return;
    case ColourForm::kDirect: {
      out += background ? "48;2" : "38;2";
      const unsigned rgb = kPcRgb[pc & 15];
      for (int shift : {16, 8, 0}) {
        out += ';';
        AppendNumber(out, static_cast<int>(rgb >> shift & 0xFF));
      }
      return;
    }
  }
}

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
      const CellLook look = Look(cell);
      const bool same = old.ch != 0 && Look(old).SameAs(look);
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
      const CellLook skipped = Look(screen.Visible(row, c));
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
      for (int c = col_; c < col; ++c) PutGlyph(Look(screen.Visible(row, c)).ch, out);
      break;
    case kBack: out.append(static_cast<size_t>(col_ - col), '\b'); break;
  }
  row_ = row;
  col_ = col;
}

void AnsiScreen::SetColours(const CellLook& look, std::string& out) {
  out += "\033[";
  bool first = true;
  auto separate = [&] {
    if (!first) out += ';';
    first = false;
  };
  auto part = [&](int code) {
    separate();
    AppendNumber(out, code);
  };
  auto colour = [&](int pc, bool background) {
    separate();
    AppendColour(out, pc, background, form_);
  };
  // Colours not known: from the terminal's plain state, everything set.
  if (!colours_) part(0);
  if (look.blink != (colours_ && current_.blink)) part(look.blink ? 5 : 25);
  if (!colours_ || look.fg != current_.fg) colour(look.fg, false);
  if (!colours_ || look.bg != current_.bg) colour(look.bg, true);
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
