// The cells and colour table of the classic console.

#include "terminals/windows/console_cells.h"

#include <gtest/gtest.h>

namespace console {
namespace {

TEST(ConsoleCells, GlyphsAndAttributesInThePcsNumbers) {
  constexpr std::uint8_t kFullBlock = 219;
  const struct {
    const char* what;
    Cell cell;
    bool colour, ascii, hidden;
    ConsoleCell shown;
    int row = 5, col = 10;
  } cases[] = {
      {"white on green", {'D', 15, 2}, true, false, false, {u'D', 0x2F}},
      {"light cyan on blue", {'x', 11, 1}, true, false, false, {u'x', 0x1B}},
      {"brown on red", {'a', 6, 4}, true, false, false, {u'a', 0x46}},
      {"a heart in the code page's shape", {3, 4, 7}, true, false, false, {u'\u2665', 0x74}},
      {"a heart in ASCII", {3, 4, 7}, true, true, false, {u'h', 0x74}},
      {"a frame's corner", {201, 15, 2}, true, false, false, {u'\u2554', 0x2F}},
      {"a full block: a space on its colour", {kFullBlock, 7, 2}, true, false, false, {u' ', 0x77}},
      {"a bright full block, on a bright background", {kFullBlock, 12, 0}, true, false, false, {u' ', 0xCC}},
      {"blinking, shown", {'<', 11 | kBlinkBit, 2}, true, false, false, {u'<', 0x2B}},
      {"blinking, in its dark half", {'<', 11 | kBlinkBit, 2}, true, false, true, {u' ', 0x2B}},
      {"not blinking, in the dark half", {'<', 11, 2}, true, false, true, {u'<', 0x2B}},
      {"no colours: the cloth", {'D', 15, 2}, false, false, false, {u'D', 0x07}},
      {"no colours: a card face in reverse", {'7', 4, 7}, false, false, false, {u'7', 0x70}},
      // A prompt's command letters, light cyan on the message area's first
      // row, are underlined without colours; light cyan elsewhere is not.
      {"no colours: a prompt's hot letter", {'B', 11, 2}, false, false, false, {u'B', 0x07 | kUnderscore}, 19, 30},
      {"no colours: the prompt's other text", {'e', 15, 2}, false, false, false, {u'e', 0x07}, 19, 31},
      {"no colours: light cyan off the prompt row", {'5', 11, 2}, false, false, false, {u'5', 0x07}, 20, 30},
      {"colours: a hot letter in its colour alone", {'B', 11, 2}, true, false, false, {u'B', 0x2B}, 19, 30},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ConsoleCellOf(c.cell, c.row, c.col, c.colour, c.ascii, c.hidden), c.shown) << c.what;
}

TEST(ConsoleCells, TheColourTableIsThePcsInWindowsByteOrder) {
  const auto table = PcColourTable();
  EXPECT_EQ(table[0], 0x000000u);
  EXPECT_EQ(table[1], 0xAA0000u);   // blue: the high byte of a COLORREF
  EXPECT_EQ(table[4], 0x0000AAu);   // red: the low
  EXPECT_EQ(table[6], 0x0055AAu);   // brown, not dark yellow
  EXPECT_EQ(table[9], 0xFF5555u);   // light blue
  EXPECT_EQ(table[14], 0x55FFFFu);  // yellow
  EXPECT_EQ(table[15], 0xFFFFFFu);
}

}  // namespace
}  // namespace console
