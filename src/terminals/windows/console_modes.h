#pragma once
// The console input modes the game sets and gives back. Free of windows.h,
// so that the arithmetic is tested on every machine.

#include "terminals/windows/input_records.h"

namespace console {

// The input mode to give back for the mode `saved` the console reported at
// the start. A console none has set the extended flags in reports neither
// them nor Quick Edit and insert mode, though both are on there (the
// console's defaults); since the game turned Quick Edit off, the player
// gets them back on rather than a console that no longer selects with the
// mouse.
constexpr unsigned RestoredInputMode(unsigned saved) {
  if (saved & win::kExtendedFlags) return saved;
  return saved | win::kExtendedFlags | win::kQuickEditMode | win::kInsertMode;
}

}  // namespace console
