/*
 * Drives a console against a virtual terminal and checks cells, print position, clock and counts
 * of screens sent. Keys and mouse reports are scripted with delays that add up, each counted from
 * the arrival before it, and a wait moves the virtual clock on, so times are compared exactly and
 * a thirty-second wait costs none. Every test starts from a fresh terminal and console. A wait
 * that nothing scripted can end throws ScriptExhausted, which some tests use as proof that the
 * console really blocked.
 */
#include "console/console.h"

#include <gtest/gtest.h>

#include <limits>

#include "console/cp437.h"
#include "console/number_format.h"
#include "terminals/virtual/virtual_terminal.h"

namespace console {
namespace {

// The terminal is declared before the console because the console keeps a reference to it, and
// members are built in order and destroyed in reverse. Text counts cells, not bytes of the UTF-8
// it returns, and ignores colours.
struct ConsoleTest : ::testing::Test {
  VirtualTerminal vt;
  Console con{vt};
  std::string Text(int row, int col, int n) {
    std::string cp;
    for (int c = col; c < col + n; ++c) cp += static_cast<char>(con.GetScreen().At(row, c).ch);
    return ToUtf8(cp);
  }
};

TEST_F(ConsoleTest, ClearScreenFillsWithTheBackgroundAndHomes) {
  con.SetColor(15, 2);
  con.MoveCursor(5, 5);
  con.ClearScreen();
  EXPECT_EQ(con.Row(), 1);
  EXPECT_EQ(con.Col(), 1);
  for (int r : {1, 25})
    for (int c : {1, 80}) {
      EXPECT_EQ(con.GetScreen().At(r, c), (Cell{' ', 15, 2}));
    }
}

TEST_F(ConsoleTest, PrintTextWrapsPastColumn80AndKeepsColours) {
  // Foreground 27 is above 15 on purpose: SetColor keeps five bits of it, so it must reach the
  // cell unreduced.
  con.SetColor(27, 2);
  con.MoveCursor(3, 79);
  // The text would end in column 79 + 3 - 1 = 81, so PrintText hands it to PrintWrapped; the third
  // character goes to row 4, column 1, and leaves the position at column 2.
  con.PrintText("abc");
  EXPECT_EQ(con.GetScreen().At(3, 79), (Cell{'a', 27, 2}));
  EXPECT_EQ(con.GetScreen().At(3, 80).ch, 'b');
  EXPECT_EQ(con.GetScreen().At(4, 1).ch, 'c');
  EXPECT_EQ(con.Row(), 4);
  EXPECT_EQ(con.Col(), 2);
  con.SetForeground(11);
  con.PrintText("d");
  EXPECT_EQ(con.GetScreen().At(4, 2), (Cell{'d', 11, 2}));
}

TEST_F(ConsoleTest, PrintingPastTheLastCellScrolls) {
  con.MoveCursor(25, 80);
  con.PrintText("x");
  // Wrapping is put off until the next character: after the last cell the column is 81 and the row
  // still 25, so a full bottom row stays in place until more is printed.
  EXPECT_EQ(con.GetScreen().Scrolls(), 0);
  con.PrintText("y");
  EXPECT_EQ(con.GetScreen().Scrolls(), 1);
  EXPECT_EQ(con.GetScreen().At(24, 80).ch, 'x');
}

TEST_F(ConsoleTest, PrintNumberAddsTheTrailingSpace) {
  con.MoveCursor(1, 1);
  con.PrintNumber(0);
  con.PrintNumber(-25);
  EXPECT_EQ(Text(1, 1, 7), " 0 -25 ");
}

TEST_F(ConsoleTest, PrintNumberIsTheNumberFormatAndOneSpace) {
  // PrintNumber has two routes, WholeNumberText and, when that gives nothing, PrintFraction. Both
  // must agree with NumberText across signs, fractions, large magnitudes and values that are not
  // finite.
  const float values[] = {0.0f, -0.0f, 1, -1, 25, -25, 500, 9999999, 1e7f, -1e7f, 12345678,
                          12.5f, -0.25f, 0.5f, 1e-8f, 3.4e38f, std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()};
  for (float value : values) {
    const std::string expected = NumberText(value) + " ";
    con.MoveCursor(2, 1);
    // The row of x marks shows where printing stopped: the cell just behind the single trailing
    // space must still hold one.
    con.PrintText(std::string(30, 'x'));
    con.MoveCursor(2, 1);
    con.PrintNumber(value);
    EXPECT_EQ(Text(2, 1, static_cast<int>(expected.size()) + 1), expected + "x") << value;
    EXPECT_EQ(con.Col(), 1 + static_cast<int>(expected.size())) << value;
  }
}

TEST_F(ConsoleTest, PrintCharAtPrintsAsMoveCursorAndPrintText) {
  con.SetColor(15, 2);
  con.PrintCharAt(18, 80, 0xBB);
  EXPECT_EQ(con.GetScreen().At(18, 80), (Cell{0xBB, 15, 2}));
  EXPECT_EQ(con.Row(), 18);
  // Column 81 is the same pending wrap that PrintText leaves, and it does not count as out of
  // range.
  EXPECT_EQ(con.Col(), 81);
  EXPECT_EQ(con.OutOfRangeWrites(), 0);
  // Outside the screen it is clamped to the edge and counted, like MoveCursor.
  con.PrintCharAt(26, 0, 'x');
  EXPECT_EQ(con.GetScreen().At(25, 1), (Cell{'x', 15, 2}));
  EXPECT_EQ(con.OutOfRangeWrites(), 1);
}

TEST_F(ConsoleTest, ReadKeyNeverWaitsAndKeepsOrder) {
  EXPECT_EQ(con.ReadKey(), "");
  vt.Key("a", 0);
  // The length is passed because an extended key starts with a NUL, at which a plain C string
  // would end.
  vt.Key(std::string("\0H", 2), 0);
  EXPECT_EQ(con.ReadKey(), "a");
  EXPECT_EQ(con.ReadKey(), std::string("\0H", 2));
  EXPECT_EQ(con.ReadKey(), "");
}

TEST_F(ConsoleTest, AWaitLoopBlocksUntilTheNextArrival) {
  vt.Key("k", 30);
  std::string key;
  int polls = 0;
  while ((key = con.ReadKey()).empty()) ++polls;
  // The key that ends the wait is returned by the same ReadKey call, which looks at the queue
  // again after blocking.
  EXPECT_EQ(key, "k");
  EXPECT_DOUBLE_EQ(vt.Now(), 30);
  EXPECT_LT(polls, 200);  // the loop waited instead of spinning
}

TEST_F(ConsoleTest, AWaitLoopWithNothingScriptedFailsInsteadOfHanging) {
  EXPECT_THROW(
      for (;;) con.ReadKey(), ScriptExhausted);
}

TEST_F(ConsoleTest, AFlushOfFiftyPollsNeverWaits) {
  vt.Keys("ab", 0);
  vt.Key("k", 30);
  con.PrintText("x");
  EXPECT_EQ(con.FlushKeys(50), "");
  EXPECT_DOUBLE_EQ(vt.Now(), 0);
  EXPECT_EQ(vt.KeysQueued(), 0u) << "the keys typed ahead are gone";
  EXPECT_EQ(vt.Presents(), 1) << "what was drawn is shown, as at any empty poll";
  // The flush counts nothing towards a wait: the next wait loop polls as
  // many times as after any drawing before it waits, and then gets the key.
  std::string key;
  // The flush already showed the x, so these polls count from one: the fourth blocks until 30 and
  // returns the key, well within ten.
  for (int i = 0; i < 10 && key.empty(); ++i) key = con.ReadKey();
  EXPECT_EQ(key, "k");
  EXPECT_DOUBLE_EQ(vt.Now(), 30);
}

// What the player sees, and when: the terminal is handed the screen at the
// first poll that finds no key after something was drawn, once, and again
// only after the next change.
TEST_F(ConsoleTest, AChangeIsShownAtTheFirstEmptyPoll) {
  con.PrintText("a");
  EXPECT_EQ(vt.Presents(), 0);
  EXPECT_EQ(con.ReadKey(), "");
  EXPECT_EQ(vt.Presents(), 1);
  EXPECT_TRUE(vt.ShowsCurrent(con.GetScreen()));
  // Three more empty polls stay one below the limit of four. A fourth would block, and with
  // nothing scripted it would throw.
  for (int i = 0; i < 3; ++i) con.ReadKey();
  EXPECT_EQ(vt.Presents(), 1);
  con.PrintText("b");
  con.ReadKey();
  EXPECT_EQ(vt.Presents(), 2);
  EXPECT_TRUE(vt.ShowsCurrent(con.GetScreen()));
  EXPECT_DOUBLE_EQ(vt.Now(), 0);
}

TEST_F(ConsoleTest, AnUnchangedScreenIsNeverSentAgain) {
  con.PrintText("a");
  con.Refresh();
  con.Refresh();
  vt.Key("k", 1);
  // The key arrives at 1 and is never read, so it ends this pause early and lets the later Pause
  // return at once.
  con.Pause(3);
  con.Delay(0.5);
  EXPECT_EQ(vt.Presents(), 1);
  // An animation frame shows the screen too: the pause after it sends nothing.
  con.PrintText("b");
  con.AnimationFrame(Pace::kCardTravel);
  con.Pause(3);
  EXPECT_EQ(vt.Frames(), 1);
  EXPECT_EQ(vt.Presents(), 1);
  EXPECT_TRUE(vt.ShowsCurrent(con.GetScreen()));
}

TEST_F(ConsoleTest, AWaitShowsTheScreenBeforeItBegins) {
  vt.Key("k", 30);
  con.PrintText("a");
  con.Pause(3);
  EXPECT_EQ(vt.Presents(), 1);
  EXPECT_DOUBLE_EQ(vt.LastPresentAt(), 0);
  con.PrintText("b");
  while (con.ReadKey().empty()) {
  }
  EXPECT_EQ(vt.Presents(), 2);
  EXPECT_DOUBLE_EQ(vt.LastPresentAt(), 3);
  EXPECT_DOUBLE_EQ(vt.Now(), 30);
}

// A wait loop with no deadline blocks once for each arrival (a mouse report
// that brings no key wakes it, and it blocks again), never on a timer.
TEST_F(ConsoleTest, AWaitLoopBlocksOnceForEachArrival) {
  for (int i = 0; i < 5; ++i) vt.Mouse(10, 10 + i, false, false, false, 2);
  vt.Key("k", 2);
  int polls = 0;
  while (con.ReadKey().empty()) ++polls;
  // Five mouse reports and one key make six waits, ending at 5 * 2 + 2 = 12. A wake without a key
  // leaves the idle count at its limit, so the next empty poll blocks straight away.
  EXPECT_EQ(vt.IdleWaits(), 6);
  EXPECT_DOUBLE_EQ(vt.Now(), 12);
  EXPECT_LT(polls, 64 + 6);
}

TEST_F(ConsoleTest, PauseEndsAtItsDeadline) {
  vt.Key("k", 30);
  con.Pause(3);
  EXPECT_DOUBLE_EQ(vt.Now(), 3);
  EXPECT_EQ(vt.KeysQueued(), 0u);
}

TEST_F(ConsoleTest, PauseCutShortByAKeyThatStaysQueued) {
  vt.Key("k", 1);
  con.Pause(3);
  EXPECT_DOUBLE_EQ(vt.Now(), 1);
  EXPECT_EQ(con.ReadKey(), "k");
}

TEST_F(ConsoleTest, PauseOfZeroWaitsForAKeyOnly) {
  vt.Key("k", 100);
  con.Pause(0);
  EXPECT_DOUBLE_EQ(vt.Now(), 100);
  // Reading the key here matters for the next line: left in the queue, it would end Pause(-1) at
  // once and nothing would be thrown.
  EXPECT_EQ(con.ReadKey(), "k");
  EXPECT_THROW(con.Pause(-1), ScriptExhausted);
}

TEST_F(ConsoleTest, ReadLineEchoesAndHandlesBackspace) {
  con.SetColor(15, 2);
  con.MoveCursor(21, 2);
  con.PrintText("New bet = ");
  vt.Keys("12x", 0.5);
  vt.Key("\b", 0.5);
  vt.Key(std::string("\0K", 2), 0.5);  // an arrow key types nothing
  vt.Keys("5\r", 0.5);
  EXPECT_EQ(con.ReadLine(), "125");
  // The prompt takes columns 2 to 11, "? " 12 and 13, the digits 14 to 16. The 5 stands where the
  // x was rubbed out.
  EXPECT_EQ(Text(21, 2, 16), "New bet = ? 125 ");
  EXPECT_EQ(con.Row(), 22);
  EXPECT_EQ(con.Col(), 1);
}

TEST_F(ConsoleTest, ReadLineAsksAgainOnACommaOutsideQuotes) {
  con.MoveCursor(21, 12);
  vt.Keys("1,5\r", 0.5);
  vt.Keys("\"a,b\"\r", 0.5);
  EXPECT_EQ(con.ReadLine(), "\"a,b\"");
  EXPECT_EQ(vt.KeysQueued(), 0u);
  EXPECT_EQ(Text(21, 12, 8), "? \"a,b\" ");
  EXPECT_EQ(Text(22, 12, 15), std::string(15, ' '));  // the redo line is wiped once accepted
}

TEST_F(ConsoleTest, ReadLineShowsRedoFromStart) {
  con.MoveCursor(21, 12);
  vt.Keys("1,5\r", 0.5);
  EXPECT_THROW(con.ReadLine(), ScriptExhausted);
  EXPECT_EQ(Text(22, 12, 15), "Redo from start");
  // The refused line is wiped over its three characters plus the two of "? ", then the prompt is
  // printed again, leaving one mark and four blanks.
  EXPECT_EQ(Text(21, 12, 5), "?    ");
}

TEST_F(ConsoleTest, ReadLineStopsAtItsLastColumn) {
  con.MoveCursor(21, 75);
  // After the 3 the column is 80, past the default limit of 79, so 4, 5 and 6 are dropped without
  // echo, while ENTER is still accepted.
  vt.Keys("123456\r", 0.1);
  EXPECT_EQ(con.ReadLine(), "123");  // "? " at 75-76, digits at 77-79
  EXPECT_EQ(con.GetScreen().At(21, 80).ch, ' ');
}

TEST_F(ConsoleTest, ClockTimeAndRandom) {
  EXPECT_EQ(con.ClockTime(), "12:00:00");
  con.SeedRandom(1.5);
  float first = con.Random();
  for (int i = 0; i < 10000; ++i) {
    float r = con.Random();
    ASSERT_GE(r, 0.0f);
    // The largest value is (2^24 - 1) / 2^24, which a float holds exactly, so rounding cannot lift
    // it to 1.
    ASSERT_LT(r, 1.0f);
  }
  con.SeedRandom(1.5);
  EXPECT_EQ(con.Random(), first);
}

TEST(Cp437, GlyphsRoundTrip) {
  EXPECT_EQ(GlyphUtf8(3), "♥");
  EXPECT_EQ(GlyphUtf8(2), "☻");
  EXPECT_EQ(GlyphUtf8(219), "█");
  EXPECT_EQ(Cp("╡ Setup ╞═"), "\xB5 Setup \xC6\xCD");
  // The literal is split because a hex escape takes every hex digit that follows, and would
  // swallow the 10.
  EXPECT_EQ(ToUtf8("\x05" "10"), "♣10");
  // This also proves the glyphs distinct: if two codes shared one, both would convert back to the
  // same byte and one would fail.
  for (int code = 1; code < 256; ++code)
    EXPECT_EQ(static_cast<unsigned char>(Cp(GlyphUtf8(static_cast<unsigned char>(code)))[0]), code)
        << code;
}

}  // namespace
}  // namespace console
