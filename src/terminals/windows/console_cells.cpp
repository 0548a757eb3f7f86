/*
 * Turns a game cell into the classic console's glyph and attribute, and reorders the PC palette's
 * bytes for its colour table.
 */
#include "terminals/windows/console_cells.h"

#include "console/cp437.h"
#include "terminals/ansi_screen.h"
#include "terminals/hot_letter.h"

namespace console {

ConsoleCell ConsoleCellOf(const Cell& cell, int row, int col, bool colour, bool ascii, bool blinkHidden) {
  const CellLook look = LookOf(cell, true);
  const unsigned char ch = look.blink && blinkHidden ? ' ' : look.ch;
  const char16_t glyph = ascii ? static_cast<char16_t>(GlyphAscii(ch)) : static_cast<char16_t>(GlyphCodePoint(ch));
  if (!colour) {
    // Background 7 alone gives reverse: a card face gets 0x70, green cloth (2) gets 0x07.
    const std::uint16_t plain = (cell.bg & 7) == 7 ? 0x70 : 0x07;
    return {glyph, static_cast<std::uint16_t>(HotLetter(cell, row, col) ? plain | kUnderscore : plain)};
  }
  // White (15) on green (2) gives 0x2F.
  return {glyph, static_cast<std::uint16_t>(look.fg | look.bg << 4)};
}

std::array<std::uint32_t, 16> PcColourTable() {
  std::array<std::uint32_t, 16> table{};
  for (int i = 0; i < 16; ++i) {
    const unsigned rgb = kPcRgb[i];
    // Swaps red and blue around green: brown 0xAA5500 becomes 0x0055AA.
    table[static_cast<size_t>(i)] = (rgb & 0xFF) << 16 | (rgb & 0xFF00) | rgb >> 16;
  }
  return table;
}

}  // namespace console
