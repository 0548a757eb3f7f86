#pragma once
// Which cells a screen without colours marks, on every device that draws
// without them.

#include "console/screen.h"
#include "table/screen_map.h"

namespace console {

// A hot letter: a command's key in a prompt, light cyan among the white on
// green of the message area's first row, where every prompt with commands
// stands (the deal commands, a hand's actions). Elsewhere light cyan is a
// bet, money or a result, which need no mark without colours.
inline bool HotLetter(const Cell& cell, int row, int col) {
  return cell.fg == table::kLightCyan && cell.bg == table::kGreen && row == table::kMessageRow &&
         col >= table::kMessageCol && col <= table::kMessageLastCol;
}

}  // namespace console
