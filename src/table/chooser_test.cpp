/*
 * Runs the card back chooser against a scripted terminal. Each test queues its keys, clicks and
 * checks first and then calls ChooseCardBack, which returns only after a yes; every script
 * therefore has to end in one. The queued checks look at the screens while the chooser waits, and
 * what they record is compared once it has returned. The accepted colour, design and pattern are
 * then read from the game.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deal_fixture.h"
#include "table/screen_map.h"

using namespace testing_support;
using namespace table;

namespace {

// A TestGame that records where the pointer stands after each key. Positions are collected during
// the run and compared afterwards as one list, which shows the whole path through the screens.
struct ChooserGame : TestGame {
  // Where the pointer "^" stands: "colour 4" on the colour screen, or
  // "design 13,4" on the design screen.
  std::string Pointer() const {
    std::string found;
    // Row 6 holds the colour pointer, rows 13 and 21 the design pointers. Every hit is listed, so
    // "6,4 13,4 " means that the colour pointer is still there while design 1 is marked.
    for (int row : {6, 13, 21})
      for (int col = 1; col <= 24; ++col)
        if (Cell(row, col).ch == '^') found += std::to_string(row) + "," + std::to_string(col) + " ";
    return found;
  }
  // Presses each key, noting where the pointer went.
  std::vector<std::string> pointers;
  void Press(const std::vector<std::string>& keys) {
    for (const std::string& key : keys) {
      vt.Key(key, 1);
      vt.At([this] { pointers.push_back(Pointer()); }, 1);
    }
  }
};

TEST(ChooseCardBack, StartsFromTheCurrentBacks) {
  ChooserGame t;
  // Queued before any key, so it sees the colour screen as it first appears.
  t.vt.At([&] {
    EXPECT_EQ(t.Pointer(), "6,4 ") << "under the red sample";
    EXPECT_TRUE(t.Colors(2, 2, 5, kWhite, kRed));
    EXPECT_TRUE(t.Colors(4, 8, 5, kWhite, kBlue));
    EXPECT_EQ(t.Text(4, 15, 29), "   current color is red...   ");
    EXPECT_TRUE(t.Colors(5, 4, 1, kLightCyan, kGreen));
  });
  t.Press({kEnter});
  t.vt.At([&] {
    EXPECT_EQ(t.Text(3, 15, 39), "<- Current selected color is red ...   ");
    EXPECT_EQ(t.Text(9, 2, 23), " :::   ΦΦΦ   ÷÷÷   ■■■ ");
    EXPECT_EQ(t.Text(17, 2, 23), " ☺☺☺   ☻☻☻   ∙∙∙   === ");
    EXPECT_EQ(t.Text(12, 1, 24), "   1     2     3     4  ");
    EXPECT_EQ(t.Text(20, 1, 24), "   5     6     7     8  ");
    EXPECT_TRUE(t.Colors(11, 20, 5, kWhite, kRed));
    EXPECT_EQ(t.Text(10, 26, 6), "<─┐   ");
    EXPECT_EQ(t.Text(14, 26, 26), "  ├─  hit ENTER to select,");
    EXPECT_EQ(t.Text(15, 32, 29), "current chosen back is 1 ... ");
    EXPECT_EQ(t.Text(18, 26, 6), "<─┘   ");
  });
  t.Press({kEnter, "y"});
  t.game.ChooseCardBack();
  // (Nothing is looked at after the last key: the chooser has returned.)
  EXPECT_EQ(t.pointers, (std::vector<std::string>{"6,4 13,4 ", "6,4 13,4 "}));
  // Key keeps the accepting answer just as it was typed, in lower case here.
  EXPECT_EQ(t.game.Key, "y");
  EXPECT_EQ(t.game.BackPattern, " ::: ");
  EXPECT_EQ(t.game.CardBackColor, kRed);
}

TEST(ChooseCardBack, ArrowsWrapOnBothScreens) {
  ChooserGame t;
  // From red, left steps to 0 and wraps to 2, column 10; the second right steps to 3 and wraps to
  // 1, column 4.
  t.Press({kLeft, kLeft, kRight, kRight, kEnter});
  // From design 1, left wraps to 8, at row 21 and column 4 + 6 * 3 = 22. The digit moves the
  // pointer there directly but confirms nothing; that still takes ENTER.
  t.Press({kLeft, kRight, kRight, "8", kRight, kLeft, kEnter, "Y"});
  t.game.ChooseCardBack();
  EXPECT_EQ(t.pointers, (std::vector<std::string>{
                            "6,10 ", "6,4 ", "6,10 ", "6,4 ", "6,4 13,4 ",  // the colour screen
                            "6,4 21,22 ", "6,4 13,4 ", "6,4 13,10 ", "6,4 21,22 ", "6,4 13,4 ", "6,4 21,22 ",
                            "6,4 21,22 "}));
  EXPECT_EQ(t.game.CardBackDesign, 8);
  EXPECT_EQ(t.game.CardBackColor, kRed);
}

TEST(ChooseCardBack, DesignSixInBlue) {
  ChooserGame t;
  t.Press({"2", kEnter, "6", kEnter});
  t.vt.At([&] {
    // Confirmed stores the design before it asks, while BackPattern changes only after a yes.
    EXPECT_EQ(t.game.CardBackDesign, 6) << "set before the answer";
    EXPECT_EQ(t.Text(14, 26, 41), "  ├─  Current selected card back is 6 ...");
    EXPECT_EQ(t.Text(15, 26, 46), "  │   " + std::string(40, ' '));
    EXPECT_TRUE(t.Colors(15, 26, 6, kLightCyan, kGreen));
    EXPECT_EQ(t.Text(23, 2, 35), " Current selections okay? (Y/N) :  ");
    EXPECT_EQ(t.Text(23, 36, 20), std::string(20, ' ')) << "no buttons without the mouse";
  });
  // The question ignores every key but Y and N in either case, so the first two leave it standing.
  t.Press({"a", kUp, "Y"});
  t.game.ChooseCardBack();
  EXPECT_EQ(t.game.CardBackDesign, 6);
  EXPECT_EQ(t.game.CardBackColor, kBlue);
  EXPECT_EQ(t.game.BackPattern, " \x02\x02\x02 ");
  EXPECT_EQ(t.game.Key, "Y");
  EXPECT_EQ(t.Text(23, 2, 35), " Current selections okay? (Y/N) : Y");
}

TEST(ChooseCardBack, NoReturnsWithTheChoicesKept) {
  ChooserGame t;
  t.Press({kRight, kEnter, "3", kEnter, "n", kEnter, kEnter, "Y"});
  t.game.ChooseCardBack();
  ASSERT_EQ(t.pointers.size(), 7u);
  // A no starts again with a cleared screen, so no design pointer is listed; the choices live on
  // in the chooser, not in the screens.
  EXPECT_EQ(t.pointers[4], "6,10 ") << "the colour screen again, still blue";
  EXPECT_EQ(t.pointers[5], "6,10 13,16 ") << "and design 3";
  EXPECT_EQ(t.game.CardBackDesign, 3);
  EXPECT_EQ(t.game.CardBackColor, kBlue);
  EXPECT_EQ(console::ToUtf8(t.game.BackPattern), " ÷÷÷ ");
}

TEST(ChooseCardBack, WithTheMouse) {
  ChooserGame t;
  t.vt.SetMouseAvailable(true);
  t.game.MouseActive = true;
  t.vt.Click(20, 60, 1);  // nowhere
  t.vt.At([&] { t.pointers.push_back(t.Pointer()); }, 1);
  // The click leaves a marker in Key. The first pass takes the choice from its digit, the screen
  // is redrawn, and the next pass turns the same marker into ENTER without waiting for input.
  t.vt.Click(3, 10, 1);  // the blue sample: chosen, and on to the designs
  t.vt.At([&] {
    t.pointers.push_back(t.Pointer());
    EXPECT_EQ(t.Text(3, 15, 40), "<- Current selected color is blue ...   ");
    EXPECT_TRUE(t.Colors(9, 2, 5, kWhite, kBlue));
  }, 1);
  // Row 18, column 22 lies in the zone of design 8, rows 17 to 19 and columns 20 to 24.
  t.vt.Click(18, 22, 1);  // the eighth preview: chosen, and on to the question
  t.vt.At([&] {
    t.pointers.push_back(t.Pointer());
    EXPECT_EQ(t.Text(23, 40, 13), " Yes     No  ");
    EXPECT_TRUE(t.Colors(23, 40, 5, kBlue, kLightGrey));
    EXPECT_TRUE(t.Colors(23, 48, 5, kBlue, kLightGrey));
    EXPECT_TRUE(t.console.GetScreen().PointerShown()) << "shown while it waits";
  }, 1);
  // Column 44 is the last one of the Yes button, which covers 40 to 44.
  t.vt.Click(23, 44, 1);  // Yes
  t.game.ChooseCardBack();
  // Three entries for three clicks: the miss changes nothing, and each hit both chooses and moves
  // on.
  EXPECT_EQ(t.pointers, (std::vector<std::string>{"6,4 ", "6,10 13,4 ", "6,10 21,22 "}));
  EXPECT_EQ(t.game.CardBackDesign, 8);
  EXPECT_EQ(t.game.CardBackColor, kBlue);
  EXPECT_EQ(t.game.BackPattern, " === ");
  EXPECT_EQ(t.game.Key, "Y");
  EXPECT_EQ(t.Text(23, 2, 35), " Current selections okay? (Y/N) : Y");
  EXPECT_TRUE(t.Colors(23, 40, 30, kGreen, kGreen)) << "the buttons are gone";
}

// The last screen the terminal shows before the chooser returns is its
// last state: the answer behind the question, the buttons gone; and it
// stays up for a moment.
TEST(ChooseCardBack, TheAnswerIsShownBeforeItLeaves) {
  for (bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "Yes clicked" : "y typed");
    ChooserGame t;
    t.vt.SetMouseAvailable(mouse);
    t.game.MouseActive = mouse;
    console::Screen shown;
    double shownAt = -1;
    // Overwritten at each present, so after the return it holds the last screen shown and its
    // time.
    t.vt.onPresent = [&](const console::Screen& screen) {
      shown = screen;
      shownAt = t.vt.Now();
    };
    t.Press({kEnter, kEnter});
    if (mouse) t.vt.Click(23, 42, 1);
    else t.vt.Key("y", 1);
    t.game.ChooseCardBack();
    EXPECT_EQ(FirstDifference(shown, t.console.GetScreen()), "");
    // The Yes button puts a capital Y into Key, while a typed answer is echoed as it came.
    EXPECT_EQ(TextOf(shown, 23, 2, 35), std::string(" Current selections okay? (Y/N) : ") + (mouse ? "Y" : "y"));
    bool buttonsGone = true;
    for (int col = 40; col < 70; ++col) buttonsGone = buttonsGone && shown.At(23, col).bg == kGreen;
    EXPECT_TRUE(buttonsGone);
    // The chooser holds the answer for half a second; half of that is enough to pass.
    EXPECT_GE(t.vt.Now() - shownAt, 0.25);
  }
}

TEST(ChooseCardBack, TheNoButton) {
  ChooserGame t;
  t.vt.SetMouseAvailable(true);
  t.game.MouseActive = true;
  t.Press({kEnter, "5", kEnter});
  // Column 52 is the last one of the No button, which covers 48 to 52.
  t.vt.Click(23, 52, 1);  // No
  t.vt.At([&] { t.pointers.push_back(t.Pointer()); }, 1);
  t.Press({kEnter, kEnter, "y"});
  t.game.ChooseCardBack();
  ASSERT_EQ(t.pointers.size(), 6u);
  // The N left in Key is no marker, so the colour screen clears it and waits for a new key.
  EXPECT_EQ(t.pointers[3], "6,4 ") << "back on the colour screen";
  EXPECT_EQ(t.pointers[4], "6,4 21,4 ") << "design 5 kept";
  EXPECT_EQ(t.game.CardBackDesign, 5);
}

}  // namespace
