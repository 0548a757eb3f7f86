#pragma once
// The table sent to a terminal that speaks the ANSI codes (xterm and its
// kin): only the cells that changed, the shortest cursor move to each of
// them, one colour code holding just what differs, and nothing to undo at
// the end of a frame.

#include <array>
#include <string>

#include "console/screen.h"

namespace console {

// How a colour is named to the terminal. Themes remap the sixteen ANSI
// colours (a khaki table, a light cyan that vanishes on green); the 256
// colours beyond them and exact values are left alone, so the PC's own
// colours are sent in those where the terminal has them.
enum class ColourForm {
  kSixteen,  // the terminal's own sixteen colours
  k256,      // the nearest of the 6x6x6 cube and the grey ramp (16 to 255)
  kDirect,   // the PC's exact values
};

// The colour of the 256 (16 to 255) nearest to the PC's colour `pc`.
int Nearest256(int pc);

// Appends the parameters of a colour code (no ESC [ and no m) that set the
// PC's colour `pc` as the foreground or the background.
void AppendColour(std::string& out, int pc, bool background, ColourForm form);

// How a cell looks on the terminal: a glyph on two colours, foreground and
// background 0 to 15 in the PC's numbers.
struct CellLook {
  unsigned char ch;
  int fg;
  int bg;
  bool blink;
  bool SameColours(const CellLook& other) const { return fg == other.fg && bg == other.bg && blink == other.blink; }
  bool SameAs(const CellLook& other) const { return ch == other.ch && SameColours(other); }
};

// A full block is a space on its own colour, so that a card face is solid
// whatever the font (some draw the block shorter than the cell) and without
// UTF-8 (where the block has no glyph). A blinking one stays a block, which
// blinks. `brightBackgrounds` tells whether bright colours can be a
// background; where they cannot, a bright block stays a block too.
inline CellLook LookOf(const Cell& cell, bool brightBackgrounds) {
  constexpr unsigned char kFullBlock = 219;  // code page 437's, the stuff of card faces
  const int fg = cell.fg & 15;
  const bool blink = (cell.fg & kBlinkBit) != 0;
  if (cell.ch == kFullBlock && !blink && (fg < 8 || brightBackgrounds)) return {' ', fg, fg, false};
  return {cell.ch, fg, cell.bg & 7, blink};
}

class AnsiScreen {
 public:
  using Cells = std::array<Cell, kRows * kCols>;

  // `blinks`: the terminal says it can blink (its `blink` capability);
  // where it cannot, blinking text keeps its colours and does not blink.
  explicit AnsiScreen(bool utf8, ColourForm form = ColourForm::kSixteen, bool blinks = true)
      : utf8_(utf8), form_(form), blinks_(blinks) {}

  // Appends to `out` what turns the terminal from showing `shown` into
  // showing `screen` (the mouse pointer included), and records the new
  // cells in `shown`. Returns false when nothing changed.
  bool Update(const Screen& screen, Cells& shown, std::string& out);

  // Something else wrote to the terminal: where the cursor is and which
  // colours are set are no longer known.
  void Forget() {
    row_ = 0;
    colours_ = false;
  }

 private:
  CellLook Look(const Cell& cell) const {
    CellLook look = LookOf(cell, true);
    look.blink = look.blink && blinks_;
    return look;
  }
  void MoveTo(const Screen& screen, int row, int col, std::string& out);
  // True when the terminal is known to draw in the colours of `look`.
  bool ColoursSet(const CellLook& look) const { return colours_ && current_.SameColours(look); }
  // Sets the colours of `look`, which are not those set.
  void SetColours(const CellLook& look, std::string& out);
  void PutGlyph(unsigned char ch, std::string& out) const;
  int GlyphBytes(unsigned char ch) const;

  bool utf8_;
  ColourForm form_;
  bool blinks_;
  // The cursor, 1-based; row 0 when unknown (also after the last column,
  // where terminals differ).
  int row_ = 0;
  int col_ = 0;
  bool colours_ = false;
  CellLook current_{' ', 7, 0, false};
};

}  // namespace console
