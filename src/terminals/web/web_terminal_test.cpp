#include "terminals/web/web_terminal.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"

namespace console {
namespace {

// The page as the terminal sees it: each wait hands over what a player does
// during it, and the page's clock moves on by the time waited.
struct FakePage : WebPage {
  std::deque<std::function<void()>> duringWaits;
  int waits = 0;
  int idleWaits = 0;
  int draws = 0;
  double now = 0;
  bool typing = false;
  std::uint32_t firstCell = 0;
  // The page's queue of input, and what the page was asked to announce.
  std::deque<PageInput> queued;
  std::vector<std::string> announced;

  void Wait(double milliseconds) override {
    ++waits;
    if (milliseconds < 0) ++idleWaits;
    if (!duringWaits.empty()) {
      auto action = std::move(duringWaits.front());
      duringWaits.pop_front();
      action();
    } else if (milliseconds >= 0) {
      now += milliseconds;
    }
  }
  void Sleep(double milliseconds) override { now += milliseconds; }
  void Draw(const std::uint32_t* cells, bool) override {
    ++draws;
    firstCell = cells[0];
  }
  double NowMilliseconds() override { return now; }
  double SecondsSinceMidnight() override { return 0; }
  void SetTyping(TypedText what) override { typing = what != TypedText::kNone; }
  void TakeInput(PageInput& input) override {
    if (queued.empty()) {
      input.kind = PageInput::Kind::kNone;
      return;
    }
    input = queued.front();
    queued.pop_front();
  }
  void Announce(std::string_view utf8) override { announced.emplace_back(utf8); }

  void Queue(PageInput::Kind kind, std::string_view text, int row = 0, int col = 0, int buttons = 0) {
    PageInput input;
    input.kind = kind;
    text.copy(input.text.data(), std::min(text.size(), input.text.size() - 1));
    input.row = row;
    input.col = col;
    input.buttons = buttons;
    queued.push_back(input);
  }
};

std::string Extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

TEST(WebKeys, BrowserKeyNamesGiveThePcKeyTexts) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"a", "a"},          {"Q", "Q"},          {"7", "7"},          {" ", " "},
      {"Enter", "\r"},     {"Backspace", "\b"}, {"Escape", "\x1b"},
      {"ArrowUp", Extended(72)},   {"ArrowDown", Extended(80)},
      {"ArrowLeft", Extended(75)}, {"ArrowRight", Extended(77)},
      // A character of code page 437 beyond ASCII is its code.
      {"\xC3\xA9", "\x82"},
      // Keys the browser keeps: reload, full screen, developer tools, and
      // keys the PC never had.
      {"F5", ""},          {"F11", ""},         {"F12", ""},         {"Shift", ""},
      {"Control", ""},     {"AudioVolumeUp", ""}, {"Unidentified", ""}, {"\xE2\x82\xAC", ""},
      // Keys the game never reads: a keyboard alone leaves the table with
      // Tab or F6.
      {"Tab", ""},         {"F6", ""},          {"F1", ""},          {"F10", ""},
      {"Home", ""},        {"End", ""},
      {"PageUp", ""},      {"PageDown", ""},    {"Insert", ""},      {"Delete", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyTextForBrowserKey(c.name), c.text) << c.name;
}

TEST(WebKeys, ShortcutsWithCtrlAltOrMetaStayWithTheBrowser) {
  FakePage page;
  WebTerminal terminal(page);
  EXPECT_FALSE(terminal.OnKey("r", true, false, false));
  EXPECT_FALSE(terminal.OnKey("ArrowLeft", false, true, false));
  EXPECT_FALSE(terminal.OnKey("c", false, false, true));
  EXPECT_FALSE(terminal.OnKey("F5", false, false, false));
  EXPECT_TRUE(terminal.OnKey("h", false, false, false));
  EXPECT_EQ(terminal.TakeKey(), "h");
  EXPECT_EQ(terminal.TakeKey(), "");
}

TEST(WebKeys, TheOnScreenKeyboardTypesKeys) {
  FakePage page;
  WebTerminal terminal(page);
  terminal.OnText("Bo b\n");
  for (const char* key : {"B", "o", " ", "b", "\r"}) EXPECT_EQ(terminal.TakeKey(), key);
  EXPECT_FALSE(terminal.KeyWaiting());
}

// Press and release arrive together, while the game waits.
void QuickClick(FakePage& page, WebTerminal& terminal, int row, int col) {
  page.duringWaits.push_back([&terminal, row, col] {
    terminal.OnPointer(row, col, true, false, false);
    terminal.OnPointer(row, col, false, false, false);
  });
}

TEST(WebMouse, AQuickClickIsSeenPressedByOnePollThenReleased) {
  FakePage page;
  WebTerminal terminal(page);
  terminal.SetMouseReporting(true);
  QuickClick(page, terminal, 12, 49);
  terminal.WaitIdle();
  MouseReport poll = terminal.Mouse();
  EXPECT_TRUE(poll.left);
  EXPECT_EQ(poll.row, 12);
  EXPECT_EQ(poll.col, 49);
  // The same poll reads the buttons again: still held.
  EXPECT_TRUE(terminal.Mouse().left);
  terminal.MousePolled();
  EXPECT_FALSE(terminal.Mouse().left);
}

TEST(WebMouse, AReleaseLetGoByAPollIsReadWithoutWaiting) {
  FakePage page;
  WebTerminal terminal(page);
  terminal.SetMouseReporting(true);
  QuickClick(page, terminal, 3, 3);
  terminal.WaitIdle();
  EXPECT_TRUE(terminal.Mouse().left);
  terminal.MousePolled();
  // The release came in at the poll: the wait loop goes round at once...
  terminal.WaitIdle();
  EXPECT_EQ(page.idleWaits, 1);
  EXPECT_FALSE(terminal.Mouse().left);
  terminal.MousePolled();
  // ...and once it has been read, waits on the page again.
  terminal.WaitIdle();
  EXPECT_EQ(page.idleWaits, 2);
}

TEST(WebMouse, ALoopThatReadsOnlyKeysWaitsOnThePageThroughAClick) {
  FakePage page;
  WebTerminal terminal(page);
  terminal.SetMouseReporting(true);
  QuickClick(page, terminal, 3, 3);
  for (int wait = 1; wait <= 3; ++wait) {
    terminal.WaitIdle();
    EXPECT_EQ(page.idleWaits, wait);
  }
}

TEST(WebMouse, BothButtonsTogetherAreReportedAsTheyAreHeld) {
  FakePage page;
  WebTerminal terminal(page);
  terminal.SetMouseReporting(true);
  page.duringWaits.push_back([&] {
    terminal.OnPointer(5, 70, true, false, false);
    terminal.OnPointer(5, 70, true, false, true);
    terminal.OnPointer(5, 70, false, false, false);
  });
  terminal.WaitIdle();
  const MouseReport chord = terminal.Mouse();
  EXPECT_TRUE(chord.left && chord.right);
  terminal.MousePolled();
  const MouseReport after = terminal.Mouse();
  EXPECT_FALSE(after.left || after.right);
}

TEST(WebMouse, ButtonsWaitOutsideWhileTheMouseIsNotInUse) {
  FakePage page;
  WebTerminal terminal(page);
  terminal.OnPointer(7, 9, true, false, false);
  terminal.MousePolled();
  const MouseReport off = terminal.Mouse();
  EXPECT_FALSE(off.left);
  // The pointer's cell is known once the mouse is in use.
  EXPECT_EQ(off.row, 7);
  EXPECT_EQ(off.col, 9);
}

TEST(WebWaits, AWaitWithNoDeadlineBlocksOnThePageUntilInput) {
  FakePage page;
  WebTerminal terminal(page);
  page.duringWaits.push_back([&] { EXPECT_TRUE(terminal.Idle()); terminal.OnKey("y", false, false, false); });
  EXPECT_FALSE(terminal.Idle());
  terminal.WaitIdle();
  EXPECT_EQ(page.idleWaits, 1);
  EXPECT_FALSE(terminal.Idle());
  EXPECT_EQ(terminal.TakeKey(), "y");
}

TEST(WebWaits, APauseWaitsOnThePageForItsTimeAndAKeyCutsItShort) {
  FakePage page;
  WebTerminal terminal(page);
  Console console(terminal);
  console.Pause(3);
  EXPECT_EQ(page.now, 3000);
  EXPECT_EQ(page.waits, 1);
  page.duringWaits.push_back([&] {
    page.now += 1000;
    terminal.OnKey("Enter", false, false, false);
  });
  console.Pause(3);
  EXPECT_EQ(page.now, 4000);
  EXPECT_EQ(terminal.TakeKey(), "\r");
}

TEST(WebScreen, ThePageIsHandedTheScreenOnlyWhenItChanged) {
  FakePage page;
  WebTerminal terminal(page);
  Console console(terminal);
  console.SetColor(27, 2);
  console.PrintText("\x03");
  console.Refresh();
  console.Refresh();
  EXPECT_EQ(page.draws, 1);
  // The heart, light cyan (11) on green (2), blinking.
  EXPECT_EQ(page.firstCell, 0x2665u | 11u << 21 | 2u << 25 | 1u << 28);
  console.GetScreen().SetPointer(true, 1, 1);
  console.Refresh();
  EXPECT_EQ(page.draws, 2);
  // The game's pointer inverts the cell under it.
  EXPECT_EQ(page.firstCell, 0x2665u | (11u ^ 7) << 21 | (2u ^ 7) << 25 | 1u << 28);
}

TEST(WebScreen, TheGameSaysWhenItReadsTypedText) {
  FakePage page;
  WebTerminal terminal(page);
  Console console(terminal);
  {
    const TypingScope question(console);
    EXPECT_TRUE(page.typing);
    {
      const TypingScope field(console);
    }
    EXPECT_TRUE(page.typing);
  }
  EXPECT_FALSE(page.typing);
}

// The page queues what the player does while the game runs; the game takes
// all of it, in order, when its wait ends, however much there is.
TEST(WebQueue, TheGameTakesThePagesQueueInOrderAfterEachWait) {
  FakePage page;
  WebTerminal terminal(page);
  terminal.SetMouseReporting(true);
  page.duringWaits.push_back([&] {
    for (int i = 0; i < 15000; ++i) page.Queue(PageInput::Kind::kKey, "7");
    page.Queue(PageInput::Kind::kPointer, "", 4, 9, 1);
    page.Queue(PageInput::Kind::kText, "Ab");
    page.Queue(PageInput::Kind::kKey, "ArrowLeft");
  });
  terminal.WaitIdle();
  EXPECT_TRUE(page.queued.empty());
  const MouseReport pressed{4, 9, true, false, false};
  EXPECT_EQ(terminal.Mouse(), pressed);
  int sevens = 0;
  while (terminal.KeyWaiting() && terminal.TakeKey() == "7") ++sevens;
  EXPECT_EQ(sevens, 15000);  // the 15,001st key taken was the "A"
  EXPECT_EQ(terminal.TakeKey(), "b");
  EXPECT_EQ(terminal.TakeKey(), Extended(75));
  EXPECT_FALSE(terminal.KeyWaiting());

  // Input that comes during an animation frame is there once it is shown.
  Screen screen;
  page.Queue(PageInput::Kind::kKey, "x");
  terminal.Frame(screen, Pace::kCardTravel);
  EXPECT_EQ(terminal.TakeKey(), "x");
}

TEST(WebQueue, TextTypedAtOnceIsCutAtOneRow) {
  FakePage page;
  WebTerminal terminal(page);
  terminal.OnText(std::string(1000, 'Q') + "\xC3\xA9");
  int taken = 0;
  while (terminal.TakeKey() == "Q") ++taken;
  EXPECT_EQ(taken, kTypedTextLimit);
  EXPECT_FALSE(terminal.KeyWaiting());
}

// What the game prints as its messages and prompts is announced at its next
// wait, once: a wait loop that prints its prompt on every pass says it once.
TEST(WebAnnouncements, MessagesAndPromptsAreAnnouncedOnceEachAtTheNextWait) {
  FakePage page;
  WebTerminal terminal(page);
  Console console(terminal);
  const auto say = [&](int row, int col, std::string_view text) {
    console.MoveCursor(row, col);
    console.Say(text);
    console.PrintText(text);
  };
  say(19, 2, "Ann");
  say(19, 5, ", choose command - ");
  say(21, 2, "Dealing cards...");
  console.PrintText(" not said");
  terminal.WaitIdle();
  ASSERT_EQ(page.announced, std::vector<std::string>{"Ann, choose command - Dealing cards..."});
  // The prompt again on the next pass, and a message printed over the last.
  say(19, 2, "Ann");
  say(19, 5, ", choose command - ");
  terminal.WaitIdle();
  say(19, 2, "Ann");
  say(19, 5, ", choose command - ");
  say(21, 2, "Bet remains $");
  say(21, 2, "New bet = ");
  terminal.WaitIdle();
  // Code page 437 is announced as its glyphs.
  say(6, 2, "I burn the \x03""10");
  terminal.WaitIdle();
  EXPECT_EQ(page.announced, (std::vector<std::string>{"Ann, choose command - Dealing cards...", "New bet =",
                                                      "I burn the \u2665" "10"}));
}

// The table told in words is heard in turn with what the game says, each
// time it is told, and a number said behind its message goes with it.
TEST(WebAnnouncements, TheTableInWordsIsHeardInTurnWithTheMessages) {
  FakePage page;
  WebTerminal terminal(page);
  Console console(terminal);
  EXPECT_TRUE(console.ReadAloud());
  console.MoveCursor(7, 28);
  console.Say("Dealing cards...");
  console.PrintText("Dealing cards...");
  console.Describe("Ann, Hand 1: nine of hearts, king of spades, count 19");
  console.Describe("Dealer: a card face down, seven of clubs, count 7");
  console.MoveCursor(21, 2);
  console.Say("Bet remains $");
  console.PrintText("Bet remains $");
  console.SayNumber(10);
  terminal.WaitIdle();
  console.Describe("Dealer: a card face down, seven of clubs, count 7");
  terminal.WaitIdle();
  EXPECT_EQ(page.announced, (std::vector<std::string>{
                                "Dealing cards... Ann, Hand 1: nine of hearts, king of spades, count 19. "
                                "Dealer: a card face down, seven of clubs, count 7. Bet remains $ 10",
                                "Dealer: a card face down, seven of clubs, count 7.",
                            }));
}

// Heard once it is all said: each sentence ends before the next, and what
// is told again of the same thing is heard once, as it is by then.
TEST(WebAnnouncements, EachSentenceEndsAndWhatIsToldAgainIsHeardAsItIsNow) {
  FakePage page;
  WebTerminal terminal(page);
  Console console(terminal);
  console.Describe("Shoe: Deck 51, Burn 1");
  console.MoveCursor(21, 2);
  console.Say("Ann has busted and loses $ 25 on Hand 1");
  console.Describe("Dealer - $ 525, Ann - $ 475");
  console.Describe("Shoe: Deck 47, Burn 1");
  console.Describe("Ann splits the pair into Hand 1 and Hand 2");
  console.Describe("Ann splits the pair into Hand 1 and Hand 2");
  terminal.WaitIdle();
  EXPECT_EQ(page.announced, std::vector<std::string>{
                                "Ann has busted and loses $ 25 on Hand 1. Dealer - $ 525, Ann - $ 475. "
                                "Shoe: Deck 47, Burn 1. Ann splits the pair into Hand 1 and Hand 2. "
                                "Ann splits the pair into Hand 1 and Hand 2."});
}

}  // namespace
}  // namespace console
