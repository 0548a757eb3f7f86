#pragma once
// The table as the classic console holds it: a UTF-16 glyph and an
// attribute byte per cell, whose sixteen colours are the PC's own numbers
// (blue 1, green 2, red 4, bright 8; the background in the high nibble).
// Free of windows.h, so that it is tested on every machine.

#include <array>
#include <cstdint>

#include "console/screen.h"

namespace console {

struct ConsoleCell {
  char16_t glyph;
  std::uint16_t attributes;
  bool operator==(const ConsoleCell&) const = default;
};

// The attribute bit that underlines a cell (COMMON_LVB_UNDERSCORE).
inline constexpr std::uint16_t kUnderscore = 0x8000;

// How `cell`, at `row` and `col`, is written: in the PC's colours, or
// without colours (light backgrounds, the card faces and bars, as reverse;
// a prompt's hot letters underlined); in the code page's shapes or in
// ASCII; its glyph hidden in the blink's dark half. A full block is a space
// on its own colour, bright ones too, as on the terminal.
ConsoleCell ConsoleCellOf(const Cell& cell, int row, int col, bool colour, bool ascii, bool blinkHidden);

// The console's colour table (COLORREF: 0x00BBGGRR) that shows the PC's
// sixteen colours.
std::array<std::uint32_t, 16> PcColourTable();

}  // namespace console
