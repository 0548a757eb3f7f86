// The ANSI output is proven by replaying it into a small model terminal:
// after every update the model shows what a full repaint would.

#include "terminals/ansi_screen.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "console/cp437.h"

namespace console {
namespace {

// The ANSI colour order back to the PC's.
constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// The PC's sixteen colours by their values, and the one of 256 nearest to
// each (the cube's levels are 0, 95, 135, 175, 215 and 255; the greys from
// 232 are 8, 18, ... 238): AA is nearest 175, 55 nearest 95, light grey and
// dark grey nearest the greys 168 and 88.
constexpr struct {
  int red, green, blue, of256;
} kPcColours[16] = {
    {0x00, 0x00, 0x00, 16},  {0x00, 0x00, 0xAA, 19},  {0x00, 0xAA, 0x00, 34},  {0x00, 0xAA, 0xAA, 37},
    {0xAA, 0x00, 0x00, 124}, {0xAA, 0x00, 0xAA, 127}, {0xAA, 0x55, 0x00, 130}, {0xAA, 0xAA, 0xAA, 248},
    {0x55, 0x55, 0x55, 240}, {0x55, 0x55, 0xFF, 63},  {0x55, 0xFF, 0x55, 83},  {0x55, 0xFF, 0xFF, 87},
    {0xFF, 0x55, 0x55, 203}, {0xFF, 0x55, 0xFF, 207}, {0xFF, 0xFF, 0x55, 227}, {0xFF, 0xFF, 0xFF, 231},
};

// The PC's colour that a 256-colour index or exact values stand for; -1
// for any other.
int PcOf256(int index) {
  for (int pc = 0; pc < 16; ++pc)
    if (kPcColours[pc].of256 == index) return pc;
  return -1;
}
int PcOfRgb(int red, int green, int blue) {
  for (int pc = 0; pc < 16; ++pc)
    if (kPcColours[pc].red == red && kPcColours[pc].green == green && kPcColours[pc].blue == blue) return pc;
  return -1;
}

// Understands what a terminal of the xterm family does with cursor moves
// (CUP, CUF, CR, LF, BS), colour codes and UTF-8; anything else is a fault.
class ModelTerminal {
 public:
  struct Shown {
    char32_t glyph = U' ';
    int fg = 7, bg = 0;
    bool blink = false;
    bool operator==(const Shown&) const = default;
  };

  void Feed(const std::string& bytes) {
    for (size_t i = 0; i < bytes.size();) {
      const unsigned char b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        ASSERT_LT(i + 1, bytes.size());
        ASSERT_EQ(bytes[i + 1], '[') << "only CSI sequences";
        size_t end = i + 2;
        while (end < bytes.size() && (std::isdigit(static_cast<unsigned char>(bytes[end])) || bytes[end] == ';')) ++end;
        ASSERT_LT(end, bytes.size());
        Csi(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
      } else if (b == '\r') {
        col_ = 1, ++i;
      } else if (b == '\n') {
        row_ = std::min(row_ + 1, kRows), ++i;
      } else if (b == '\b') {
        col_ = std::max(col_ - 1, 1), ++i;
      } else {
        ASSERT_GE(b, 0x20) << "control byte " << int(b);
        char32_t cp = b;
        int len = 1;
        if (b >= 0xF0) cp = b & 0x07, len = 4;
        else if (b >= 0xE0) cp = b & 0x0F, len = 3;
        else if (b >= 0xC0) cp = b & 0x1F, len = 2;
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        i += static_cast<size_t>(len);
        Put(cp);
      }
    }
  }

  const Shown& At(int row, int col) const { return cells_[(row - 1) * kCols + (col - 1)]; }

 private:
  void Csi(const std::string& params, char final) {
    std::vector<int> n;
    size_t start = 0;
    for (;;) {
      const size_t semi = params.find(';', start);
      const std::string part = params.substr(start, semi == std::string::npos ? std::string::npos : semi - start);
      n.push_back(part.empty() ? -1 : std::stoi(part));
      if (semi == std::string::npos) break;
      start = semi + 1;
    }
    auto arg = [&](size_t k, int fallback) { return k < n.size() && n[k] >= 0 ? n[k] : fallback; };
    switch (final) {
      case 'H':
        row_ = arg(0, 1), col_ = arg(1, 1);
        break;
      case 'C':
        col_ = std::min(col_ + arg(0, 1), kCols);
        break;
      case 'm':
        for (size_t k = 0; k < n.size(); ++k) {
          const int code = n[k];
          if (code == 38 || code == 48) {
            // 38;5;N or 38;2;R;G;B, and the same from 48 for the background.
            const bool direct = arg(k + 1, 0) == 2;
            const int pc = direct ? PcOfRgb(arg(k + 2, -1), arg(k + 3, -1), arg(k + 4, -1)) : PcOf256(arg(k + 2, -1));
            if (pc < 0 || (arg(k + 1, 0) != 2 && arg(k + 1, 0) != 5)) ADD_FAILURE() << "not a PC colour: " << params;
            (code == 38 ? pen_.fg : pen_.bg) = pc;
            k += direct ? 4 : 2;
          } else if (code <= 0) pen_ = Shown{};
          else if (code == 5) pen_.blink = true;
          else if (code == 25) pen_.blink = false;
          else if (code >= 30 && code <= 37) pen_.fg = kAnsiToPc[code - 30];
          else if (code >= 90 && code <= 97) pen_.fg = kAnsiToPc[code - 90] + 8;
          else if (code >= 40 && code <= 47) pen_.bg = kAnsiToPc[code - 40];
          else if (code >= 100 && code <= 107) pen_.bg = kAnsiToPc[code - 100] + 8;
          else ADD_FAILURE() << "colour code " << code;
        }
        break;
      default:
        ADD_FAILURE() << "sequence ending in " << final;
    }
  }

  void Put(char32_t glyph) {
    // Past the last column the next glyph wraps, as in xterm.
    if (col_ > kCols) col_ = 1, row_ = std::min(row_ + 1, kRows);
    Shown& cell = cells_[(row_ - 1) * kCols + (col_ - 1)];
    cell = pen_;
    cell.glyph = glyph;
    ++col_;
  }

  std::vector<Shown> cells_ = std::vector<Shown>(kRows * kCols);
  Shown pen_;
  int row_ = 1, col_ = 1;
};

// What a full repaint of `screen` would show, on a terminal that blinks or not.
ModelTerminal::Shown Expected(const Screen& screen, int row, int col, bool utf8, bool blinks = true) {
  const CellLook look = LookOf(screen.Visible(row, col), true);
  const char32_t glyph = utf8 ? GlyphCodePoint(look.ch) : static_cast<char32_t>(GlyphAscii(look.ch));
  return {glyph, look.fg, look.bg, look.blink && blinks};
}

// A renderer and the model terminal it writes to.
struct Replay {
  bool utf8;
  bool blinks;
  AnsiScreen ansi;
  AnsiScreen::Cells shown{};
  ModelTerminal model;
  std::string out;

  explicit Replay(bool utf8, ColourForm form = ColourForm::kSixteen, bool blinks = true)
      : utf8(utf8), blinks(blinks), ansi(utf8, form, blinks) {
    shown.fill(Cell{0, 255, 255});
  }

  void Update(const Screen& screen) {
    out.clear();
    ansi.Update(screen, shown, out);
    model.Feed(out);
  }

  void ExpectShows(const Screen& screen) {
    for (int row = 1; row <= kRows; ++row)
      for (int col = 1; col <= kCols; ++col)
        ASSERT_EQ(model.At(row, col), Expected(screen, row, col, utf8, blinks)) << "row " << row << ", col " << col;
  }
};

struct AnsiScreenTest : ::testing::TestWithParam<bool>, Replay {
  AnsiScreenTest() : Replay(GetParam()) {}
};

// A few hundred frames of random runs of text, cells and blocks, in colours
// that blink or not, with the pointer somewhere: after each one the model
// shows what a full repaint would.
void ReplayRandomFrames(Replay& test) {
  auto& ansi = test.ansi;
  auto& model = test.model;
  std::mt19937 random(7);
  Screen screen;
  screen.Fill(Cell{' ', 2, 2});
  test.Update(screen);
  test.ExpectShows(screen);
  const unsigned char glyphs[] = {' ', 'a', '7', 219, 3, 1, 2, 205, 186, ':', 254};
  for (int frame = 0; frame < 400; ++frame) {
    // A few runs of text, cells and blocks, in colours that blink or not,
    // and the pointer somewhere.
    const int runs = 1 + static_cast<int>(random() % 6);
    for (int r = 0; r < runs; ++r) {
      const int row = 1 + static_cast<int>(random() % kRows);
      const int col = 1 + static_cast<int>(random() % kCols);
      const int length = 1 + static_cast<int>(random() % 12);
      const auto fg = static_cast<std::uint8_t>(random() % 32);
      const auto bg = static_cast<std::uint8_t>(random() % 8);
      for (int c = col; c < col + length && c <= kCols; ++c)
        screen.Put(row, c, Cell{glyphs[random() % sizeof glyphs], fg, bg});
    }
    screen.SetPointer(random() % 2 == 0, 1 + static_cast<int>(random() % kRows), 1 + static_cast<int>(random() % kCols));
    // Now and then something else writes to the terminal.
    if (frame % 50 == 49) {
      ansi.Forget();
      model.Feed("\033[0m\033[3;3H");
    }
    test.Update(screen);
    test.ExpectShows(screen);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

TEST_P(AnsiScreenTest, EveryUpdateShowsWhatAFullRepaintWould) { ReplayRandomFrames(*this); }

// The PC's colours by their values or as the nearest of 256, in every code
// that sets them.
TEST(AnsiScreenColours, EveryFormShowsWhatAFullRepaintWould) {
  for (ColourForm form : {ColourForm::kSixteen, ColourForm::k256, ColourForm::kDirect}) {
    SCOPED_TRACE(static_cast<int>(form));
    Replay test(true, form);
    ReplayRandomFrames(test);
  }
}

// A terminal that cannot blink (no `blink` in its entry, as kitty's) is sent
// blinking text in its colours, and never the code of a blink.
TEST(AnsiScreenColours, WithoutBlinkingTheColoursStay) {
  for (ColourForm form : {ColourForm::kSixteen, ColourForm::k256, ColourForm::kDirect}) {
    SCOPED_TRACE(static_cast<int>(form));
    Replay test(true, form, false);
    ReplayRandomFrames(test);
  }
  AnsiScreen ansi(true, ColourForm::kDirect, false);
  AnsiScreen::Cells shown{};
  shown.fill(Cell{0, 255, 255});
  Screen screen;
  screen.Fill(Cell{'<', 11 | kBlinkBit, 2});
  std::string out;
  ansi.Update(screen, shown, out);
  EXPECT_EQ(out.substr(0, 40), "\033[1H\033[0;38;2;85;255;255;48;2;0;170;0m<<<");
  // The same cell without its blink is the same look: nothing to send.
  screen.Put(1, 1, Cell{'<', 11, 2});
  out.clear();
  EXPECT_FALSE(ansi.Update(screen, shown, out));
}

TEST(AnsiScreenColours, EachFormNamesThePcColour) {
  const struct {
    ColourForm form;
    Cell cell;
    std::string sent;
  } cases[] = {
      {ColourForm::kSixteen, {'A', 11, 2}, "\033[1H\033[0;96;42mA"},
      {ColourForm::k256, {'A', 11, 2}, "\033[1H\033[0;38;5;87;48;5;34mA"},
      {ColourForm::k256, {'A', 7, 6}, "\033[1H\033[0;38;5;248;48;5;130mA"},
      {ColourForm::k256, {'A', 8 | kBlinkBit, 4}, "\033[1H\033[0;5;38;5;240;48;5;124mA"},
      {ColourForm::kDirect, {'A', 11, 2}, "\033[1H\033[0;38;2;85;255;255;48;2;0;170;0mA"},
      {ColourForm::kDirect, {'A', 6, 1}, "\033[1H\033[0;38;2;170;85;0;48;2;0;0;170mA"},
      // A bright block is a space on its bright colour.
      {ColourForm::kDirect, {219, 14, 2}, "\033[1H\033[0;38;2;255;255;85;48;2;255;255;85m "},
  };
  for (const auto& c : cases) {
    AnsiScreen ansi(true, c.form);
    AnsiScreen::Cells shown{};
    shown.fill(Cell{0, 255, 255});
    Screen screen;
    screen.Fill(c.cell);
    std::string out;
    ansi.Update(screen, shown, out);
    EXPECT_EQ(out.substr(0, c.sent.size()), c.sent) << static_cast<int>(c.form);
  }
}

TEST_P(AnsiScreenTest, AFullBlockIsASpaceOnItsColourUnlessItBlinks) {
  Screen screen;
  screen.Put(5, 5, Cell{219, 7, 2});
  screen.Put(5, 6, Cell{219, 15, 2});
  screen.Put(5, 7, Cell{219, 7 | kBlinkBit, 2});
  Update(screen);
  EXPECT_EQ(model.At(5, 5), (ModelTerminal::Shown{U' ', 7, 7, false}));
  EXPECT_EQ(model.At(5, 6), (ModelTerminal::Shown{U' ', 15, 15, false}));
  const char32_t block = utf8 ? U'\u2588' : U'#';
  EXPECT_EQ(model.At(5, 7), (ModelTerminal::Shown{block, 7, 2, true}));
}

TEST_P(AnsiScreenTest, AFrameCostsItsChangedCellsAndNothingMore) {
  Screen screen;
  screen.Fill(Cell{' ', 15, 2});
  Update(screen);
  // Nothing changed: nothing is sent, and no frame ends in a reset.
  out.clear();
  EXPECT_FALSE(ansi.Update(screen, shown, out));
  EXPECT_EQ(out, "");
  struct Put {
    int row, col;
    Cell cell;
  };
  const struct {
    const char* what;
    std::vector<Put> puts;
    std::string sent;
  } frames[] = {
      {"one cell", {{1, 21, {'B', 15, 2}}}, "\033[1;21HB"},
      {"the next cell: no move, no colour", {{1, 22, {'o', 15, 2}}}, "o"},
      {"both colours in one code", {{1, 23, {'!', 11, 1}}}, "\033[96;44m!"},
      {"only the background's code", {{1, 24, {'?', 11, 2}}}, "\033[42m?"},
      {"a new row, only the foreground's code", {{3, 1, {'a', 15, 2}}, {3, 2, {'b', 15, 2}}, {3, 3, {'c', 15, 2}}},
       "\033[3H\033[97mabc"},
      {"back to the row's start, and an unchanged cell written again",
       {{3, 1, {'A', 15, 2}}, {3, 3, {'C', 15, 2}}}, "\rAbC"},
      {"back along the row", {{3, 2, {'B', 15, 2}}}, "\b\bB"},
  };
  for (const auto& frame : frames) {
    for (const Put& put : frame.puts) screen.Put(put.row, put.col, put.cell);
    Update(screen);
    EXPECT_EQ(out, frame.sent) << frame.what;
  }
  ExpectShows(screen);
}

TEST_P(AnsiScreenTest, WithoutUtf8OnlyAsciiIsSent) {
  Screen screen;
  for (int code = 0; code < 256; ++code)
    screen.Put(1 + code / kCols, 1 + code % kCols, Cell{static_cast<unsigned char>(code), 15, 1});
  Update(screen);
  ExpectShows(screen);
  if (!utf8) {
    for (unsigned char byte : out) ASSERT_LT(byte, 0x80);
  }
}

INSTANTIATE_TEST_SUITE_P(Locales, AnsiScreenTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Utf8" : "Ascii"; });

TEST(LookOf, ABrightBlockStaysABlockWhereBrightBackgroundsAreMissing) {
  EXPECT_EQ(LookOf(Cell{219, 15, 2}, false).ch, 219);
  EXPECT_EQ(LookOf(Cell{219, 7, 2}, false).ch, ' ');
  EXPECT_EQ(LookOf(Cell{219, 7, 2}, false).bg, 7);
}

}  // namespace
}  // namespace console
