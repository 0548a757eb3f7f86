// How the real terminal's input becomes the game's key texts and mouse state.

#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "console/curses_terminal.h"
#include "console/key_decoder.h"

namespace console {
namespace {

// The zero goes in as one counted character, because a plain "\0" literal would convert to an
// empty string.
std::string Extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// F11 and F12 have rows of their own because their codes, 133 and 134, do not follow on from F10's
// 68.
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
  // A key that curses knows but the game ignores must give an empty text, not a stray character.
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
  // The euro is below 0x10000, so it gets as far as the code page lookup and fails there; the next
  // character is turned away before the lookup.
  EXPECT_EQ(KeyTextForChar(U'€'), "") << "no code page 437 glyph";
  EXPECT_EQ(KeyTextForChar(0x1F600), "");
}

using Change = MouseEvent::Change;
using Button = MouseEvent::Button;

// The default cell is not the pointer's starting cell (row 13, column 41), so a test can tell
// whether an event was applied.
MouseEvent Press(Button button, int row = 12, int col = 50) {
  return MouseEvent{row, col, Change::kPress, button};
}
MouseEvent Release(Button button, int row = 12, int col = 50) {
  return MouseEvent{row, col, Change::kRelease, button};
}
// kNone matches no button in Settle, so a motion moves the cell and leaves the held buttons as
// they are.
MouseEvent Motion(int row, int col) { return MouseEvent{row, col, Change::kMotion, Button::kNone}; }

// The held buttons at one poll, as "LMR" with "-" for a button up.
std::string Held(const MouseReport& m) {
  return std::string(m.left ? "L" : "-") + (m.middle ? "M" : "-") + (m.right ? "R" : "-");
}

// What a game that polls until nothing waits sees of reports that all came
// before its first poll.
std::vector<std::string> Polls(const std::vector<MouseEvent>& events) {
  // Apply settles events at once until one touches a button that has already changed since the
  // last poll. The first state is therefore read before any call to Polled, and each later call
  // lets the next batch through.
  Pointer pointer;
  for (const MouseEvent& e : events) pointer.Apply(e);
  std::vector<std::string> seen{Held(pointer.Report())};
  while (pointer.Waiting()) {
    pointer.Polled();
    seen.push_back(Held(pointer.Report()));
  }
  return seen;
}

TEST(Pointer, EveryChangeOfAButtonIsSeenByOnePoll) {
  using Seen = std::vector<std::string>;
  // A change waits only behind an unseen change of the same button. With both buttons, the two
  // presses settle together as "L-R"; the left release waits for a poll, and then the right
  // release settles with it, giving "---". A release of a button that is not held changes nothing
  // and takes no extra poll.
  const struct {
    const char* what;
    std::vector<MouseEvent> events;
    Seen polls;
  } cases[] = {
      {"a slow press", {Press(Button::kLeft)}, {"L--"}},
      {"a quick click", {Press(Button::kLeft), Release(Button::kLeft)}, {"L--", "---"}},
      {"a quick click, released as X10 does", {Press(Button::kLeft), Release(Button::kAll)},
       {"L--", "---"}},
      {"a double click",
       {Press(Button::kLeft), Release(Button::kLeft), Press(Button::kLeft), Release(Button::kLeft)},
       {"L--", "---", "L--", "---"}},
      {"both buttons, quickly",
       {Press(Button::kLeft), Press(Button::kRight), Release(Button::kLeft), Release(Button::kRight)},
       {"L-R", "---"}},
      {"both buttons, released at once", {Press(Button::kLeft), Press(Button::kRight), Release(Button::kAll)},
       {"L-R", "---"}},
      {"a quick middle click", {Press(Button::kMiddle), Release(Button::kMiddle)}, {"-M-", "---"}},
      {"motion changes no button", {Press(Button::kLeft), Motion(3, 4)}, {"L--", "L--"}},
      {"a release of a button not held", {Release(Button::kRight)}, {"---"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Polls(c.events), c.polls) << c.what;
}

TEST(Pointer, TheCellOfAClickIsWhereItWasPressed) {
  Pointer pointer;
  EXPECT_EQ(pointer.Report().row, 13) << "a mouse driver starts in the middle of the screen";
  EXPECT_EQ(pointer.Report().col, 41);
  pointer.Apply(Press(Button::kLeft, 12, 58));
  // The motion waits behind the unseen press, and the release queues behind the motion, so the
  // report keeps the cell of the press.
  pointer.Apply(Motion(20, 5));
  pointer.Apply(Release(Button::kLeft, 20, 5));
  EXPECT_EQ(pointer.Report().row, 12);
  EXPECT_EQ(pointer.Report().col, 58);
  // One poll is enough for both waiting events: the motion changes no button, so the release can
  // settle straight after it.
  pointer.Polled();
  EXPECT_FALSE(pointer.Report().left);
  EXPECT_EQ(pointer.Report().row, 20);
  EXPECT_EQ(pointer.Report().col, 5);
}

TEST(Pointer, LettingGoDropsWhatWaits) {
  Pointer pointer;
  pointer.Apply(Press(Button::kLeft));
  pointer.Apply(Release(Button::kLeft));
  // This press is queued behind the left release, which itself waits for a poll. LetGo must drop
  // both, or the right button would appear held later.
  pointer.Apply(Press(Button::kRight));
  pointer.LetGo();
  EXPECT_EQ(Held(pointer.Report()), "---");
  EXPECT_FALSE(pointer.Waiting());
  EXPECT_EQ(pointer.Report().row, 12) << "the pointer stays where it is";
}

TEST(Pointer, AFloodOfClicksDoesNotPileUp) {
  Pointer pointer;
  // Once more than 64 events wait, each Apply forces the oldest one through instead of dropping
  // it. The order is kept, so the last release still arrives and the button ends up.
  for (int i = 0; i < 10000; ++i) {
    pointer.Apply(Press(Button::kLeft));
    pointer.Apply(Release(Button::kLeft));
  }
  int polls = 0;
  for (; pointer.Waiting(); ++polls) pointer.Polled();
  // The queue settles at 64 events and each poll lets one through, so 64 polls empty it; the bound
  // leaves some room above that.
  EXPECT_LE(polls, 100);
  EXPECT_FALSE(pointer.Report().left);
}

TEST(KeyDecoding, AltAndALetterIsTheExtendedKeyOfThePc) {
  const struct {
    char letter;
    int scan;
  } cases[] = {{'a', 30}, {'q', 16}, {'x', 45}, {'z', 44}, {'m', 50}, {'X', 45}, {'P', 25}};
  // Capitals fold to small letters before the table lookup, so 'x' and 'X' both give 45.
  for (const auto& c : cases) EXPECT_EQ(AltKeyText(c.letter), Extended(c.scan)) << c.letter;
  EXPECT_EQ(AltKeyText('1'), "");
  // '[' comes directly after 'Z' in ASCII, so it checks the upper edge of the letter range.
  EXPECT_EQ(AltKeyText('['), "");
}

// What the decoder gives for bytes, the input ending after them.
std::vector<std::string> DecodeKeys(std::string_view bytes, bool utf8 = true) {
  // Flush stands for the end of the input: without it a lone Escape would stay pending, since more
  // bytes could still make it a sequence.
  InputDecoder decoder(utf8);
  decoder.Feed(bytes);
  decoder.Flush();
  return {decoder.keys.begin(), decoder.keys.end()};
}

TEST(KeyDecoding, ASequenceCutShortWaitsForItsRest) {
  InputDecoder decoder(true);
  decoder.Feed("\033[");
  EXPECT_TRUE(decoder.Pending());
  // 'A' completes the sequence begun by the previous Feed, so the state must outlive the call. The
  // Escape after it gives no key yet, and the 'x' fed next turns it into Alt and X.
  decoder.Feed("A\033");
  EXPECT_EQ(decoder.keys.size(), 1u) << "Up, and an Escape that may begin a sequence";
  decoder.Feed("x");
  EXPECT_FALSE(decoder.Pending());
  EXPECT_EQ(std::vector<std::string>(decoder.keys.begin(), decoder.keys.end()),
            (std::vector<std::string>{Extended(72), Extended(45)}));
}

TEST(KeyDecoding, WhatIsLeftWhenTheInputEnds) {
  using Keys = std::vector<std::string>;
  EXPECT_EQ(DecodeKeys("\033"), Keys{"\033"}) << "Escape alone";
  EXPECT_EQ(DecodeKeys("\033O"), Keys{Extended(24)}) << "Alt and O, not a key sequence after all";
  EXPECT_EQ(DecodeKeys("\033P"), Keys{Extended(25)});
  EXPECT_EQ(DecodeKeys("\033[<0;10"), Keys{}) << "a report cut short";
  // The 'q' after ESC P marks the string as having a body, so Flush drops it; ESC P with nothing
  // behind it, as above, is Alt and P.
  EXPECT_EQ(DecodeKeys("\033Pq#0;2;0;0"), Keys{}) << "a string cut short";
  EXPECT_EQ(DecodeKeys("\xC3"), Keys{}) << "a character cut short";
}

TEST(KeyDecoding, WithoutUtf8EachByteIsALatin1Character) {
  EXPECT_EQ(DecodeKeys("\xE9", false), std::vector<std::string>{"\x82"});
  // In UTF-8 the byte E9 opens a three-byte character, so the decoder waits for two more bytes and
  // Flush drops the unfinished one.
  EXPECT_EQ(DecodeKeys("\xE9", true), std::vector<std::string>{}) << "not UTF-8";
}

TEST(KeyDecoding, TheTerminalsOwnKeysComeFirst) {
  InputDecoder decoder(true);
  decoder.AddKey("\033[[A", Extended(59));  // the Linux console's F1
  // The constructor has already entered this sequence as Home (71); adding it again replaces that
  // entry, so Insert (82) is expected.
  decoder.AddKey("\033[1~", Extended(82));
  // The last sequence is in no table. It must be swallowed whole, without leaving a "Z" behind as
  // a typed key.
  decoder.Feed("\033[[A\033[1~\033[[Z");
  EXPECT_EQ(std::vector<std::string>(decoder.keys.begin(), decoder.keys.end()),
            (std::vector<std::string>{Extended(59), Extended(82)}));
}

}  // namespace
}  // namespace console
