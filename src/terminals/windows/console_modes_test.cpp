// The input mode the console gets back, from what it reported at the start.

#include "terminals/windows/console_modes.h"

#include <gtest/gtest.h>

namespace console {
namespace {

// The rows turn on whether the saved mode has kExtendedFlags: without it three bits are added,
// with it the mode must come back unchanged, even where Quick Edit or insert mode is off.
TEST(ConsoleModes, QuickEditIsGivenBackAsThePlayerHadIt) {
  // kVtInput is in neither branch's arithmetic, so its row shows that an unrelated bit survives
  // the restore.
  constexpr unsigned kProcessed = 0x0001, kLine = 0x0002, kEcho = 0x0004, kVtInput = 0x0200;
  constexpr unsigned kCooked = kProcessed | kLine | kEcho;
  const struct {
    const char* what;
    unsigned saved;
    unsigned restored;
  } cases[] = {
      {"a fresh console: the defaults, Quick Edit on", kCooked,
       kCooked | win::kExtendedFlags | win::kQuickEditMode | win::kInsertMode},
      {"a fresh console taking terminal input", kCooked | kVtInput,
       kCooked | kVtInput | win::kExtendedFlags | win::kQuickEditMode | win::kInsertMode},
      {"Quick Edit on, said so", kCooked | win::kExtendedFlags | win::kQuickEditMode | win::kInsertMode,
       kCooked | win::kExtendedFlags | win::kQuickEditMode | win::kInsertMode},
      {"Quick Edit turned off by the player", kCooked | win::kExtendedFlags | win::kInsertMode,
       kCooked | win::kExtendedFlags | win::kInsertMode},
      {"both off", kCooked | win::kExtendedFlags, kCooked | win::kExtendedFlags},
  };
  // The label names the failing row, as the modes themselves print as bare numbers.
  for (const auto& c : cases) EXPECT_EQ(RestoredInputMode(c.saved), c.restored) << c.what;
}

}  // namespace
}  // namespace console
