/*
 * Draws the table, or one part of it, on a fresh TestGame and reads the cells and colours back.
 * DrawTable clears the screen and then draws the labels, bets, money line and message frame.
 * DrawMoneyLine and ClearMessageArea are also called over a table already drawn, where anything
 * they fail to blank would show.
 */
#include <gtest/gtest.h>

#include "table/screen_map.h"
#include "test_support.h"

using namespace testing_support;
using namespace table;

namespace {

TEST(DrawTable, LabelsBetsAndColours) {
  TestGame t;
  t.game.Bet = 25;
  t.game.DrawTable();
  const struct {
    int row, col;
    const char* text;
    int fg;
  } cases[] = {
      {1, 1, "Dealer", kWhite},
      {1, 35, "Count =    ", kWhite},
      {10, 1, "Player - Hand 1", kWhite},
      {10, 35, "Count =    ", kWhite},
      {10, 65, "Bet $ 25 ", kLightCyan},
      {25, 1, "Dealer - $ 500 ", kLightCyan},
      {25, 40, "Player - $ 500 ", kLightCyan},
  };
  for (const auto& c : cases) {
    const int n = static_cast<int>(console::Cp(c.text).size());
    EXPECT_EQ(t.Text(c.row, c.col, n), c.text);
    EXPECT_TRUE(t.Colors(c.row, c.col, n, c.fg, kGreen)) << c.text;
  }
  // Cloth everywhere else, Hand 2's row included while it holds no cards.
  EXPECT_TRUE(t.Colors(14, 1, 80, kGreen, kGreen));
  EXPECT_EQ(t.Text(14, 1, 80), std::string(80, ' '));
  EXPECT_TRUE(t.Colors(5, 1, 80, kGreen, kGreen));
  // DrawMessageFrame runs last and leaves its white on green for whatever is printed next.
  EXPECT_EQ(t.console.Foreground(), kWhite);
  EXPECT_EQ(t.console.Background(), kGreen);
}

TEST(DrawTable, Hand2PanelOnceItHoldsCards) {
  TestGame t;
  // The card count alone brings the panel up; SplitFlag is not touched here.
  t.game.Hand2CardCount = 1;
  t.game.Hand2Bet = 10;
  t.game.DrawTable();
  EXPECT_EQ(t.Text(14, 1, 15), "Player - Hand 2");
  EXPECT_EQ(t.Text(14, 35, 11), "Count =    ");
  EXPECT_EQ(t.Text(14, 65, 9), "Bet $ 10 ");
  EXPECT_TRUE(t.Colors(14, 65, 9, kLightCyan, kGreen));
}

TEST(DrawTable, MessageFrameGrowsFromTheCentre) {
  TestGame t;
  std::vector<int> edgeFrames;
  t.vt.onFrame = [&](const console::Screen& s, console::Pace pace) {
    if (pace != console::Pace::kFrameEdge) return;
    int filled = 0;
    for (int c = 1; c <= 80; ++c) filled += s.At(18, c).ch == 0xCD;
    edgeFrames.push_back(filled);
  };
  t.game.DrawMessageFrame();
  // The left edge runs from column 40 down to 2, two cells a frame: 39 frames, from 2 cells to 78.
  // The corners are printed after the loop. ASSERT stops the test here because front() and back()
  // need a non-empty vector.
  ASSERT_EQ(edgeFrames.size(), 39u);
  EXPECT_EQ(edgeFrames.front(), 2);
  EXPECT_EQ(edgeFrames.back(), 78);
  EXPECT_EQ(t.Text(18, 1, 80), "╔" + console::ToUtf8(std::string(78, '\xCD')) + "╗");
  EXPECT_EQ(t.Text(24, 1, 80), "╚" + console::ToUtf8(std::string(78, '\xCD')) + "╝");
  for (int row = 19; row <= 23; ++row) {
    EXPECT_EQ(t.Text(row, 1, 80), "║" + std::string(78, ' ') + "║");
    EXPECT_TRUE(t.Colors(row, 1, 80, kWhite, kGreen));
  }
  EXPECT_TRUE(t.Colors(18, 1, 80, kWhite, kGreen));
}

TEST(DrawMoneyLine, AShrinkingAmountLeavesNoStaleDigits) {
  TestGame t;
  t.game.DealerBank = 12345678;
  t.game.PlayerBank = 12345678;
  t.game.DrawTable();
  EXPECT_EQ(t.Text(25, 1, 24), "Dealer - $ 1.234568E+07 ");
  t.game.DealerBank = 999;
  t.game.PlayerBank = 999;
  // DrawTable would clear the screen first and hide any leftovers. The new amount with its blanks
  // takes 5 of the field's 14 cells, so the other 9 must be blanked.
  t.game.DrawMoneyLine();
  EXPECT_EQ(t.Text(25, 1, 39), "Dealer - $ 999 " + std::string(24, ' '));
  EXPECT_EQ(t.Text(25, 40, 41), "Player - $ 999 " + std::string(26, ' '));
  EXPECT_TRUE(t.Colors(25, 1, 24, kLightCyan, kGreen));
}

TEST(DrawMoneyLine, ALongNameNeverRunsPastTheLastColumn) {
  TestGame t;
  // The name has room for 80 - 40 + 1 - 4 - 14 = 23 characters, columns 40 to 62; the separator
  // and dollar sign end at 66 and the amount fills 67 to 80. The minus takes the place of the
  // leading blank, so the width stays 14.
  t.game.PlayerName = std::string(40, 'N');
  t.game.PlayerBank = -12345678;
  t.game.DrawTable();
  EXPECT_EQ(t.console.GetScreen().Scrolls(), 0);
  EXPECT_EQ(t.Text(25, 67, 14), "-1.234568E+07 ");
  EXPECT_EQ(t.Text(1, 1, 6), "Dealer");
}

TEST(ClearMessageArea, KeepsTheFrameAndLeavesGreenOnGreen) {
  TestGame t;
  t.game.DrawTable();
  t.console.SetColor(kWhite, kGreen);
  // From column 2, 78 characters reach column 79, right up to the frame's sides at 1 and 80.
  for (int row = 19; row <= 23; ++row) t.game.PrintAt(row, 2, std::string(78, 'x'));
  t.game.ClearMessageArea();
  for (int row = 19; row <= 23; ++row) {
    EXPECT_EQ(t.Text(row, 1, 80), "║" + std::string(78, ' ') + "║");
    EXPECT_TRUE(t.Colors(row, 2, 78, kGreen, kGreen));
  }
  EXPECT_EQ(t.Text(18, 1, 1), "╔");
  EXPECT_EQ(t.Text(24, 80, 1), "╝");
  // Text printed without a colour of its own stays invisible.
  EXPECT_EQ(t.console.Foreground(), kGreen);
  EXPECT_EQ(t.console.Background(), kGreen);
}

}  // namespace
