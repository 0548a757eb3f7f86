#include "console/visible_text.h"

#include <gtest/gtest.h>

#include <string>

namespace console {
namespace {

TEST(VisibleText, ControlBytesShowAsOctalEscapes) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"xterm-256color", "xterm-256color"},
      // What turned the shell red and retitled the window.
      {"xterm\033[31m\033]0;x\a", "xterm\\033[31m\\033]0;x\\007"},
      {std::string("a\0b", 3), "a\\000b"},
      {"tab\there\r\n", "tab\\011here\\015\\012"},
      {"del\x7F", "del\\177"},
      // An 8-bit CSI, and UTF-8, whose bytes a terminal may take as C1 controls.
      {"\x9B" "31m", "\\23331m"},
      {"caf\xC3\xA9", "caf\\303\\251"},
      {"back\\slash", "back\\\\slash"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(VisibleText(c.text), c.shown) << c.shown;
}

TEST(VisibleText, AVeryLongValueIsCutAndSaysSo) {
  const std::string shown = VisibleText(std::string(5000, 'x'));
  EXPECT_EQ(shown, std::string(40, 'x') + "...");
  EXPECT_EQ(VisibleText(std::string(40, 'x')), std::string(40, 'x'));
  EXPECT_EQ(VisibleText("abcdef", 3), "abc...");
}

TEST(VisibleText, ACutNeverSplitsAnEscape) {
  EXPECT_EQ(VisibleText(std::string(39, 'x') + "\033[31m"), std::string(39, 'x') + "\\033...");
}

}  // namespace
}  // namespace console
