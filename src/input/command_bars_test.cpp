/*
 * Drives the three bars through the drawing and scanning methods of Game and checks the key, the
 * screen cells and the scripted clock. A test either sets the mouse fields by hand and scans once,
 * or scripts terminal events and runs a polling loop over them. Both ways end in Game::Key, which
 * holds the command or stays empty. Drawing has to come before a scan whose flash is examined,
 * because a scan repaints one field and not the bar around it. A fresh BarGame for a case keeps
 * keys and button states from leaking into the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_support.h"

using namespace testing_support;

namespace {

enum class Which { kSetup, kHand1, kHand2 };

// Two switches are needed: the terminal must offer a mouse for the kit to report one, and
// MouseActive must be set because DrawBar, ScanBar and PollMouse return at once without it.
// DetectMouse, which normally sets it, is not run here.
struct BarGame : TestGame {
  BarGame() {
    vt.SetMouseAvailable(true);
    game.MouseActive = true;
  }
  void Draw(Which bar) {
    if (bar == Which::kSetup) game.DrawSetupBar();
    if (bar == Which::kHand1) game.DrawHand1Bar();
    if (bar == Which::kHand2) game.DrawHand2Bar();
  }
  void Scan(Which bar) {
    if (bar == Which::kSetup) game.ScanSetupBar();
    if (bar == Which::kHand1) game.ScanHand1Bar();
    if (bar == Which::kHand2) game.ScanHand2Bar();
  }
  // What the bar makes of one poll with these buttons at (row, col).
  std::string ScanPoll(Which bar, int button, int row, int col) {
    // A key left from before would be returned as if the click had given it. The button set by
    // hand lasts only until ScanBar polls for the release: PollMouse then overwrites it with the
    // terminal's own state, where nothing is pressed, so the wait ends at its first poll.
    game.Key.clear();
    game.MouseButton = button;
    game.MouseRow = row;
    game.MouseCol = col;
    Scan(bar);
    return game.Key;
  }
  // The callers' loop: poll the keyboard and the mouse, scan, until a command.
  std::string ReadCommand(Which bar) {
    do {
      game.ShowMouseCursor();
      // Clearing comes before PollKey, and PollKey before PollMouse, since PollMouse takes an
      // empty Key as a sign that the pass found nothing and then waits for input.
      game.Key.clear();
      game.PollKey();
      game.PollMouse();
      Scan(bar);
    } while (game.Key.empty());
    return game.Key;
  }
};

TEST(CommandBars, AClickOnAFieldGivesItsKey) {
  const struct {
    Which bar;
    int col;
    const char* key;
  } cases[] = {
      {Which::kSetup, 47, "B"}, {Which::kSetup, 53, "B"},  {Which::kSetup, 55, "N"},
      {Which::kSetup, 61, "N"}, {Which::kSetup, 63, "\r"}, {Which::kSetup, 69, "\r"},
      {Which::kSetup, 71, "Q"}, {Which::kSetup, 76, "Q"},  {Which::kHand1, 47, "H"},
      {Which::kHand1, 58, "\r"}, {Which::kHand1, 63, "D"}, {Which::kHand1, 70, "D"},
      {Which::kHand1, 72, "S"}, {Which::kHand1, 75, "S"},  {Which::kHand1, 78, "S"},
      {Which::kHand2, 53, "H"}, {Which::kHand2, 55, "\r"}, {Which::kHand2, 66, "D"},
  };
  // Both ends of a field count as inside it. Column 61 is the last of NEW (55 to 61) and gives
  // "N", while 62 is already the separator.
  for (const auto& c : cases) {
    BarGame t;
    EXPECT_EQ(t.ScanPoll(c.bar, 1, 12, c.col), c.key) << "column " << c.col;
  }
}

TEST(CommandBars, ClicksOutsideTheFieldsGiveNothing) {
  const struct {
    Which bar;
    int button, row, col;
  } cases[] = {
      {Which::kSetup, 1, 12, 54},  // a separator
      {Which::kSetup, 1, 12, 62},
      {Which::kSetup, 1, 12, 70},
      {Which::kSetup, 1, 12, 77},  // the box's right side
      {Which::kSetup, 1, 12, 46},  // its left side
      {Which::kSetup, 1, 11, 50},  // rows above and below a field
      {Which::kSetup, 1, 13, 50},
      {Which::kSetup, 2, 12, 50},  // the right button alone
      {Which::kHand1, 1, 12, 71},  // a separator here, QUIT on the setup bar
      {Which::kHand1, 1, 12, 79},
      {Which::kHand1, 1, 13, 65},
      {Which::kHand2, 1, 12, 75},  // no split for Hand 2
      {Which::kHand2, 1, 12, 72},
      {Which::kHand2, 1, 12, 78},
      {Which::kHand2, 1, 11, 58},
  };
  // Here Key stays empty, so ScanBar returns before its flash. Columns 72 to 78 on the Hand 2 bar
  // fail because fieldCount is 3 and the scan stops before the empty fourth entry.
  for (const auto& c : cases) {
    BarGame t;
    EXPECT_EQ(t.ScanPoll(c.bar, c.button, c.row, c.col), "") << c.row << "," << c.col;
  }
}

TEST(CommandBars, BothButtonsGiveXAtOnceWithoutAFlash) {
  for (Which bar : {Which::kSetup, Which::kHand1, Which::kHand2}) {
    BarGame t;
    t.Draw(bar);
    // Taken after Draw, which itself changes the screen.
    const auto changes = t.console.GetScreen().Changes();
    const double now = t.vt.Now();
    // A typed key is already present, so the test also shows that button 3 replaces it with X.
    t.game.Key = "H";
    t.game.MouseButton = 3;
    t.game.MouseRow = 12;
    t.game.MouseCol = 50;  // over a field
    t.Scan(bar);
    EXPECT_EQ(t.game.Key, "X");
    EXPECT_EQ(t.console.GetScreen().Changes(), changes) << "nothing flashed";
    EXPECT_EQ(t.vt.Now(), now) << "no flash delay";
  }
}

TEST(CommandBars, WithoutTheMouseNothingIsDrawnAndKeyStays) {
  for (Which bar : {Which::kSetup, Which::kHand1, Which::kHand2}) {
    BarGame t;
    t.game.MouseActive = false;
    const auto changes = t.console.GetScreen().Changes();
    t.game.MouseButton = 1;
    t.game.MouseRow = 12;
    t.game.MouseCol = 50;
    t.game.Key = "";
    t.Draw(bar);
    t.Scan(bar);
    EXPECT_EQ(t.game.Key, "");
    // Button 3 would give X on an active mouse wherever the pointer stands, so this scan shows
    // that the MouseActive check comes before it.
    t.game.MouseButton = 3;
    t.Scan(bar);
    EXPECT_EQ(t.game.Key, "");
    EXPECT_EQ(t.console.GetScreen().Changes(), changes);
    EXPECT_EQ(t.vt.Frames(), 0);
  }
}

TEST(CommandBars, ATypedCommandFlashesItsFieldAndRestoresIt) {
  BarGame t;
  t.Draw(Which::kHand1);
  bool seen = false;
  // The flash lasts for the 0.05 delay in ScanBar, so a callback at 0.01 looks at the screen in
  // the middle of it.
  t.vt.At([&] {
    seen = true;
    EXPECT_EQ(t.Text(12, 63, 8), " DOUBLE ");
    EXPECT_TRUE(t.Colors(12, 63, 8, 15, 1)) << "white on blue while it flashes";
    EXPECT_TRUE(t.Colors(12, 55, 7, 1, 7)) << "only its own field";
  }, 0.01);
  // The flash list of DOUBLE is "Dd", so lower case finds the field too. A typed key is passed on
  // as it is, whereas a click would give "D".
  t.game.Key = "d";
  t.game.MouseButton = 0;
  t.Scan(Which::kHand1);
  EXPECT_TRUE(seen);
  EXPECT_EQ(t.game.Key, "d");
  EXPECT_TRUE(t.Colors(12, 63, 8, 1, 7)) << "restored blue on light grey";
  EXPECT_EQ(t.console.Foreground(), 15);
  EXPECT_EQ(t.console.Background(), 2);
}

TEST(CommandBars, AKeyOfNoFieldFlashesNothing) {
  BarGame t;
  t.Draw(Which::kSetup);
  t.game.Key = "z";
  t.game.MouseButton = 0;
  t.Scan(Which::kSetup);
  EXPECT_EQ(t.game.Key, "z");
  // Blue background, colour 1, marks a flash. The range runs from the first column of BET to the
  // last of QUIT.
  for (int col = 47; col <= 76; ++col)
    if (t.Cell(12, col).bg == 1) ADD_FAILURE() << "column " << col << " flashed";
}

TEST(CommandBars, AHeldButtonKeepsTheFlashUntilItsRelease) {
  BarGame t;
  t.Draw(Which::kSetup);
  t.vt.Mouse(12, 50, true);  // pressed on BET
  bool held = false;
  // The callback stands in the script between press and release. ScanBar has set Key to "B" by
  // then but is still polling for the release, so ReadCommand cannot have returned.
  t.vt.At([&] {
    held = true;
    EXPECT_TRUE(t.Colors(12, 47, 7, 15, 1)) << "flashed while held";
  }, 5);
  t.vt.Mouse(12, 50, false, false, false, 5);
  EXPECT_EQ(t.ReadCommand(Which::kSetup), "B");
  EXPECT_TRUE(held) << "the command came only after the release";
  EXPECT_TRUE(t.vt.ScriptDone());
  EXPECT_EQ(t.game.MouseButton, 0);
  EXPECT_TRUE(t.Colors(12, 47, 7, 1, 7));
}

// The cells every bar shows: box, separators, title and pointer line.
TEST(CommandBars, TheirBoxesTitlesAndPointerLines) {
  // The pointer line is drawn last and replaces box cells: in column 62 of the setup bar the
  // separator becomes a single line and the lower junction a crossing. On the Hand 1 bar, the
  // ten-cell arrow from column 35 ends at 44 and covers the "<" first printed there.
  const struct {
    Which bar;
    int row, col;
    const char* glyphs;
  } cases[] = {
      {Which::kSetup, 11, 46, "╔═══════╦═══╡ Setup ╞═══╦══════╗"},
      {Which::kSetup, 12, 46, "║  BET  ║  NEW  │ ENTER ║ QUIT ║"},
      {Which::kSetup, 13, 46, "╚═══════╩═══════╪═══════╩══════╝"},
      {Which::kSetup, 14, 62, "│"},
      {Which::kSetup, 17, 62, "│"},
      {Which::kSetup, 18, 62, "╧"},
      {Which::kHand1, 11, 46, "╔═══════╦══╡ Hand 1 ╞════╦═══════╗"},
      {Which::kHand1, 12, 35, "<──────────╢  HIT  ║ ENTER ║ DOUBLE ║ SPLIT ║"},
      {Which::kHand1, 13, 46, "╚═══════╩═══════╩════════╩═══════╝"},
      {Which::kHand2, 11, 46, "╔═══════╦══╡ Hand 2 ╞════╦═══════╗"},
      {Which::kHand2, 12, 46, "║  HIT  ║ ENTER │ DOUBLE ║       ║"},
      {Which::kHand2, 13, 46, "╚═══════╩═══════╪════════╩═══════╝"},
      {Which::kHand2, 14, 62, "│"},
      {Which::kHand2, 15, 62, "│"},
      {Which::kHand2, 16, 35, "<──────────────────────────┘"},
  };
  for (const auto& c : cases) {
    BarGame t;
    t.Draw(c.bar);
    const std::string expected = c.glyphs;
    // A box glyph takes three bytes in UTF-8 but one cell on screen, so the length is measured
    // after conversion to the code page.
    const int length = static_cast<int>(console::Cp(expected).size());
    EXPECT_EQ(t.Text(c.row, c.col, length), expected) << "row " << c.row;
  }
}

TEST(CommandBars, ColoursAndTheOpeningOfTheBox) {
  BarGame t;
  std::vector<std::string> bottomRows;  // columns 44 to 79 of row 13
  // Called once per animation frame, so the vector records the bottom edge after each widening
  // step.
  t.vt.onFrame = [&](const console::Screen& screen, console::Pace pace) {
    EXPECT_EQ(pace, console::Pace::kBarOpen);
    std::string cells;
    for (int col = 44; col <= 79; ++col) cells += static_cast<char>(screen.At(13, col).ch);
    bottomRows.push_back(console::ToUtf8(cells));
  };
  t.Draw(Which::kHand1);
  ASSERT_EQ(bottomRows.size(), 17u) << "one frame per step, columns 63 out to 47 and 79";
  // The three counts add up to the 36 columns from 44. Step n has 19 - n blanks, 1 + 2n line cells
  // and 16 - n blanks: column 63 alone at n = 0, and columns 47 to 79 at n = 16.
  auto edge = [](int blanks, int lines, int after) {
    std::string text(blanks, ' ');
    for (int i = 0; i < lines; ++i) text += "═";
    return text + std::string(after, ' ');
  };
  EXPECT_EQ(bottomRows[0], edge(19, 1, 16)) << "the middle cell first";
  EXPECT_EQ(bottomRows[1], edge(18, 3, 15));
  EXPECT_EQ(bottomRows[16], edge(3, 33, 0));
  EXPECT_TRUE(t.Colors(12, 47, 7, 1, 7));
  EXPECT_TRUE(t.Colors(11, 46, 34, 15, 2));
  EXPECT_TRUE(t.Colors(12, 35, 12, 15, 2));
  EXPECT_TRUE(t.console.GetScreen().PointerShown()) << "shown again after drawing";
}

TEST(CommandBars, TheHand2BarRedrawsTheCountsAndBetItCovered) {
  BarGame t;
  // Ten and nine make the 19 expected below. Its four cells start at column 42, so erasing from
  // column 44 cuts the count in half and UpdateTotals has to print it again.
  TestGame::SetHand(t.game.Hand2Cards, t.game.Hand2CardCount, {Clubs(10), Hearts(9)});
  t.game.Hand2Bet = 25;
  t.console.SetColor(15, 2);
  t.game.PrintAt(14, 44, "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX");
  t.game.DrawHand2Bar();
  EXPECT_EQ(t.Text(14, 65, 9), "Bet $ 25 ");
  EXPECT_TRUE(t.Colors(14, 65, 9, 11, 2));
  EXPECT_EQ(t.Text(14, 42, 4), " 19 ") << "the count printed again";
  // Sixteen cells from column 46 end at 61, just short of the pointer line in column 62.
  EXPECT_EQ(t.Text(14, 46, 16), std::string(16, ' '));
  // The erasing prints blanks in green on green, so a foreground of 2 shows that it reached the
  // last row.
  EXPECT_EQ(t.Cell(17, 70).fg, 2) << "rows 11 to 17 erased";
}

}  // namespace
