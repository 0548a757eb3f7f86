// How the real terminal's input becomes the game's key texts and mouse state.

#include <curses.h>
#include <gtest/gtest.h>

#include "console/curses_terminal.h"
#include "console/key_decoder.h"

namespace console {
namespace {

std::string Extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

TEST(KeyDecoding, ExtendedKeysGiveThePcScanCodes) {
  const struct {
    int code;
    int scan;
  } cases[] = {
      {KEY_UP, 72},   {KEY_DOWN, 80},  {KEY_LEFT, 75},   {KEY_RIGHT, 77},  {KEY_HOME, 71},
      {KEY_END, 79},  {KEY_PPAGE, 73}, {KEY_NPAGE, 81},  {KEY_IC, 82},     {KEY_DC, 83},
      {KEY_F(1), 59}, {KEY_F(10), 68}, {KEY_F(11), 133}, {KEY_F(12), 134},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyTextForCode(c.code), Extended(c.scan)) << c.code;
  EXPECT_EQ(KeyTextForCode(KEY_BACKSPACE), "\b");
  EXPECT_EQ(KeyTextForCode(KEY_ENTER), "\r");
  EXPECT_EQ(KeyTextForCode(KEY_BTAB), "");
}

TEST(KeyDecoding, OrdinaryCharacters) {
  EXPECT_EQ(KeyTextForChar(13), "\r");
  EXPECT_EQ(KeyTextForChar(10), "\r");
  EXPECT_EQ(KeyTextForChar(127), "\b");
  EXPECT_EQ(KeyTextForChar(8), "\b");
  EXPECT_EQ(KeyTextForChar(27), "\x1b");
  EXPECT_EQ(KeyTextForChar('x'), "x");
  EXPECT_EQ(KeyTextForChar(U'é'), "\x82");
  EXPECT_EQ(KeyTextForChar(U'€'), "") << "no code page 437 glyph";
  EXPECT_EQ(KeyTextForChar(0x1F600), "");
}

TEST(KeyDecoding, MouseButtonsComeFromPressesAndReleases) {
  MouseReport state;
  MouseEventBits press{11, 46, true};
  state = ApplyMouseEvent(state, press);
  EXPECT_TRUE(state.left);
  EXPECT_EQ(state.row, 12);
  EXPECT_EQ(state.col, 47);
  MouseEventBits rightDown{11, 47, false, false, false, false, true};
  state = ApplyMouseEvent(state, rightDown);
  EXPECT_TRUE(state.left && state.right);
  MouseEventBits motion{200, -3};
  state = ApplyMouseEvent(state, motion);
  EXPECT_EQ(state.row, 25) << "clamped to the table";
  EXPECT_EQ(state.col, 1);
  EXPECT_TRUE(state.left) << "motion changes no button";
  MouseEventBits release{0, 0, false, true, false, false, false, true};
  state = ApplyMouseEvent(state, release);
  EXPECT_FALSE(state.left || state.right || state.middle);
}

}  // namespace
}  // namespace console
