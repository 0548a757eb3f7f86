// The Windows console's input records, scripted as the console sends them
// for each kind of key, the mouse, resizes and focus.

#include "terminals/windows/input_records.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace console {
namespace {

// Drives a RecordDecoder with hand-made console records and compares the keys, mouse reports and
// flags that come out with what is expected. Small builders make single records, a press with its
// release, or longer runs. The table tests send each row through a decoder of its own, so no
// half-read sequence or held button leaks into the next row. The mouse tests keep one decoder
// throughout, so each step there depends on the buttons, cell and polls left by the steps before
// it.
std::string Extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// A unit of 0 stands for a key that gives no character, such as a cursor key or a modifier. The
// defaults describe a single press with no modifiers.
ConsoleRecord Key(unsigned vk, char16_t unit, unsigned controls = 0, bool down = true, int repeat = 1) {
  ConsoleRecord r;
  r.kind = ConsoleRecord::Kind::kKey;
  r.keyDown = down;
  r.virtualKey = vk;
  r.unit = unit;
  r.controls = controls;
  r.repeat = repeat;
  return r;
}

// A key pressed and let go, as the console reports it: the release carries
// the same character.
std::vector<ConsoleRecord> Typed(unsigned vk, char16_t unit, unsigned controls = 0) {
  // The decoder drops a release unless it is Alt's and carries a character. If releases were taken
  // as typing, every row built from this would yield its key twice.
  return {Key(vk, unit, controls), Key(vk, unit, controls, false)};
}

// The cell is counted from 0 in the whole buffer, while reports count from 1 in the window. The
// buttons are all those held at that moment, not the ones that changed, so a release is written as
// a record with 0.
ConsoleRecord Mouse(int x, int y, unsigned buttons, unsigned flags = 0) {
  ConsoleRecord r;
  r.kind = ConsoleRecord::Kind::kMouse;
  r.x = x;
  r.y = y;
  r.buttons = buttons;
  r.flags = flags;
  return r;
}

// Every record is decoded at time 0, so an unfinished sequence is not given up on by the clock.
// The flush at the end does that instead, which is how a lone Escape becomes a key.
std::vector<std::string> KeysOf(const std::vector<ConsoleRecord>& records, bool terminalInput = false) {
  RecordDecoder decoder;
  decoder.SetTerminalInput(terminalInput);
  for (const ConsoleRecord& r : records) decoder.Decode(r);
  if (decoder.Pending()) decoder.Flush();
  return {decoder.Keys().begin(), decoder.Keys().end()};
}

// Keeps the parts in the order given, which matters where one key's record comes before the key it
// affects.
std::vector<ConsoleRecord> Joined(std::initializer_list<std::vector<ConsoleRecord>> parts) {
  std::vector<ConsoleRecord> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// The function key rows cover both ranges of scan codes: F10 is 59 + 9 = 68, while F11 and F12
// have codes of their own, 133 and 134. The AltGr rows set Alt and Ctrl together, which keeps them
// out of the Alt-and-letter branch, so the layout's character is used.
TEST(ConsoleRecords, KeysByVirtualKeyCodeAndCharacter) {
  constexpr unsigned kShift = win::kShift, kLeftAlt = win::kLeftAlt, kRightAlt = win::kRightAlt,
                     kLeftCtrl = win::kLeftCtrl;
  const struct {
    const char* what;
    std::vector<ConsoleRecord> records;
    std::vector<std::string> keys;
  } cases[] = {
      {"a letter", Typed('H', u'h'), {"h"}},
      {"a capital, Shift first", Joined({{Key(0x10, 0, kShift)}, Typed('S', u'S', kShift)}), {"S"}},
      {"ENTER", Typed(0x0D, u'\r'), {"\r"}},
      {"Backspace", Typed(0x08, u'\b'), {"\b"}},
      {"Escape", Typed(0x1B, u'\x1b'), {"\x1b"}},
      {"Up", Typed(win::kVkUp, 0), {Extended(72)}},
      {"Page Down", Typed(win::kVkPageDown, 0), {Extended(81)}},
      {"Delete, which some layouts give a character", Typed(win::kVkDelete, u'\x7f'), {Extended(83)}},
      {"F1", Typed(win::kVkF1, 0), {Extended(59)}},
      {"F10", Typed(win::kVkF1 + 9, 0), {Extended(68)}},
      {"F11", Typed(win::kVkF1 + 10, 0), {Extended(133)}},
      {"F12", Typed(win::kVkF12, 0), {Extended(134)}},
      {"a key held down, three repeats in one record", {Key('D', u'd', 0, true, 3)}, {"d", "d", "d"}},
      {"Alt and a letter", Typed('X', u'x', kLeftAlt), {AltKeyText('x')}},
      {"the right Alt where it is Alt", Typed('S', u's', kRightAlt), {AltKeyText('s')}},
      {"AltGr (Alt with Ctrl) types the layout's character", Typed('Q', u'@', kRightAlt | kLeftCtrl), {"@"}},
      {"AltGr and a letter the PC has", Typed('E', u'\u00e9', kRightAlt | kLeftCtrl), {"\x82"}},
      {"a dead key, then the letter it marks", Joined({Typed(0xDE, 0), Typed('E', u'\u00ea')}), {"\x88"}},
      {"a dead key, then Space: the accent itself", Joined({Typed(0xDE, 0), Typed(' ', u'^')}), {"^"}},
      {"Alt and a number on the keypad: the character with Alt's release",
       {Key(win::kVkMenu, 0, kLeftAlt), Key(0x61, 0, kLeftAlt), Key(0x61, 0, kLeftAlt, false),
        Key(win::kVkMenu, u'\u00e4', 0, false)},
       {"\x84"}},
      {"modifiers alone", Joined({Typed(0x10, 0, kShift), Typed(0x11, 0, kLeftCtrl), Typed(win::kVkMenu, 0, kLeftAlt)}),
       {}},
      {"a character code page 437 lacks", Typed('E', u'\u20ac'), {}},
      {"a character outside the first plane", {Key(0, 0xD83C), Key(0, 0xDCA1)}, {}},
  };
  // A mismatch prints the row's description and the loop goes on, so one run shows every failing
  // row.
  for (const auto& c : cases) EXPECT_EQ(KeysOf(c.records), c.keys) << c.what;
}

// Character 3 with Ctrl held sets the flag and returns before anything is queued, so the game sees
// a request to end and no key.
TEST(ConsoleRecords, CtrlCAsAKeyAsksToEnd) {
  RecordDecoder decoder;
  for (const ConsoleRecord& r : Typed('C', u'\x03', win::kLeftCtrl)) decoder.Decode(r);
  EXPECT_TRUE(decoder.interrupted);
  EXPECT_TRUE(decoder.Keys().empty());
}

// Where the console sends a terminal's sequences, they are the key
// decoder's: the same keys as on the curses terminal.
TEST(ConsoleRecords, TerminalInputGoesThroughTheKeyDecoder) {
  // Each unit gets a press and a release with virtual key 0, so only the character can produce the
  // result. The release must feed nothing, or every byte of a sequence would arrive twice.
  auto sequence = [](std::u16string units) {
    std::vector<ConsoleRecord> records;
    for (const char16_t u : units) {
      records.push_back(Key(0, u));
      records.push_back(Key(0, u, 0, false));
    }
    return records;
  };
  const struct {
    const char* what;
    std::u16string units;
    std::vector<std::string> keys;
  } cases[] = {
      {"Up", u"\x1b[A", {Extended(72)}},
      {"F5", u"\x1b[15~", {Extended(63)}},
      {"letters and ENTER", u"hs\r", {"h", "s", "\r"}},
      {"Escape alone, given up on", u"\x1b", {"\x1b"}},
      {"Alt and a letter", u"\x1bx", {AltKeyText('x')}},
      {"a character beyond ASCII", u"\u00e9", {"\x82"}},
  };
  for (const auto& c : cases) EXPECT_EQ(KeysOf(sequence(c.units), true), c.keys) << c.what;

  // The mouse arrives here as text: button 0, column 10, row 5, with M for a press. The report
  // puts the row first, hence 5, 10. These numbers already count from 1 in the window, so no
  // corner is subtracted as for a mouse record.
  RecordDecoder decoder;
  decoder.SetTerminalInput(true);
  decoder.SetWindow(0, 0, 80, 25);
  for (const ConsoleRecord& r : sequence(u"\x1b[<0;10;5M")) decoder.Decode(r);
  EXPECT_EQ(decoder.Mouse().Report(), (MouseReport{5, 10, true, false, false}));
}

// Escape alone is given up on once no byte has come for a while; records
// that bring no byte (its release, focus, the mouse) do not put that off.
TEST(ConsoleRecords, EscapeIsGivenUpOnByTheBytesAlone) {
  // The focus flag stays false, so this is a loss of focus; with no button held, the decoder has
  // nothing to release.
  ConsoleRecord focus;
  focus.kind = ConsoleRecord::Kind::kFocus;
  ConsoleRecord size;
  size.kind = ConsoleRecord::Kind::kBufferSize;
  // Times are fractions of the real limit, so the rows stay right if the limit changes.
  const double wait = kEscapeAloneSeconds;
  const struct {
    const char* what;
    std::vector<std::pair<double, ConsoleRecord>> after;  // records after Escape, and when
    double at;                                            // when the decoder is asked
    std::vector<std::string> keys;
  } cases[] = {
      {"nothing more", {}, wait, {"\x1b"}},
      {"its release", {{wait * 0.9, Key(0, u'\x1b', 0, false)}}, wait, {"\x1b"}},
      {"focus, a resize and the mouse",
       {{wait * 0.5, focus}, {wait * 0.7, size}, {wait * 0.9, Mouse(3, 4, 0, win::kMouseMoved)}},
       wait,
       {"\x1b"}},
      {"a key of no character", {{wait * 0.9, Key(win::kVkMenu, 0)}}, wait, {"\x1b"}},
      {"not yet", {}, wait * 0.9, {}},
      {"a byte of a sequence", {{wait * 0.9, Key(0, u'[')}}, wait, {}},
  };
  for (const auto& c : cases) {
    RecordDecoder decoder;
    decoder.SetTerminalInput(true);
    decoder.SetWindow(0, 0, 80, 25);
    // Escape is fed at 0. In the last row '[' comes at 0.9 of the wait and restarts the count, so
    // at the full wait only a tenth has passed and the sequence is still held.
    decoder.Decode(Key(0, u'\x1b'), 0);
    for (const auto& [when, record] : c.after) decoder.Decode(record, when);
    decoder.GiveUpIfQuiet(c.at);
    EXPECT_EQ(std::vector<std::string>(decoder.Keys().begin(), decoder.Keys().end()), c.keys) << c.what;
  }
}

TEST(ConsoleRecords, MouseByCellFromTheWindowsCorner) {
  RecordDecoder decoder;
  // The window shows the buffer from column 3, row 100 on.
  decoder.SetWindow(3, 100, 80, 25);
  // Row 104 - 100 + 1 = 5 and column 12 - 3 + 1 = 10.
  decoder.Decode(Mouse(12, 104, 0, win::kMouseMoved));
  EXPECT_EQ(decoder.Mouse().Report(), (MouseReport{5, 10, false, false, false}));
  // A click: the press and the release come together, and the game sees
  // each at a poll of its own.
  decoder.Decode(Mouse(12, 104, win::kLeftButton));
  decoder.Decode(Mouse(12, 104, 0));
  // The release is already decoded, yet the press must still show until Polled says the game has
  // seen it; otherwise a quick click would be lost between two polls.
  EXPECT_TRUE(decoder.Mouse().Report().left);
  decoder.Mouse().Polled();
  EXPECT_FALSE(decoder.Mouse().Report().left);
  decoder.Mouse().Polled();
  // A double click's second press comes flagged as one.
  decoder.Decode(Mouse(12, 104, win::kLeftButton, win::kDoubleClick));
  // The decoder does not look at the double-click flag. The press is found by comparing the
  // buttons with those held before, which were none.
  EXPECT_TRUE(decoder.Mouse().Report().left);
  decoder.Decode(Mouse(12, 104, 0));
  decoder.Mouse().Polled();
  EXPECT_FALSE(decoder.Mouse().Report().left);
  decoder.Mouse().Polled();
  // The right and middle buttons, held together with the left.
  decoder.Decode(Mouse(20, 110, win::kRightButton | win::kMiddleButton));
  // One record changes two buttons, so the decoder applies two presses, middle then right, and
  // both show in the same report.
  EXPECT_EQ(decoder.Mouse().Report(), (MouseReport{11, 18, false, true, true}));
  decoder.Decode(Mouse(20, 110, 0));
  decoder.Mouse().Polled();
  EXPECT_EQ(decoder.Mouse().Report(), (MouseReport{11, 18, false, false, false}));
  decoder.Mouse().Polled();
  // The wheel turns (its turn where the buttons are) and moves nothing.
  decoder.Decode(Mouse(40, 120, 0x00780000, win::kWheeled));
  // Were the position taken, the report would move to row 21, column 38. Wheel records are dropped
  // before their cell or buttons are read.
  decoder.Decode(Mouse(40, 120, 0xFF880000, win::kHorizontalWheeled));
  EXPECT_EQ(decoder.Mouse().Report(), (MouseReport{11, 18, false, false, false}));
  // A cell above or left of the window is no report.
  decoder.Decode(Mouse(1, 104, 0, win::kMouseMoved));
  // The first gives column 1 - 3 + 1 = -1 and the second row 90 - 100 + 1 = -9; anything below 1
  // is dropped, so the last report stands.
  decoder.Decode(Mouse(12, 90, 0, win::kMouseMoved));
  EXPECT_EQ(decoder.Mouse().Report(), (MouseReport{11, 18, false, false, false}));
}

TEST(ConsoleRecords, MouseOffOrFocusLostHoldsNoButton) {
  RecordDecoder decoder;
  decoder.SetWindow(0, 0, 80, 25);
  decoder.Decode(Mouse(9, 4, win::kLeftButton));
  ConsoleRecord lost;
  lost.kind = ConsoleRecord::Kind::kFocus;
  lost.focus = false;
  // The loss of focus releases all buttons at the last reported cell, so the pointer stays at 5,
  // 10. The poll after it lets the release show behind the press.
  decoder.Decode(lost);
  decoder.Mouse().Polled();
  EXPECT_EQ(decoder.Mouse().Report(), (MouseReport{5, 10, false, false, false}));

  // With reporting off, a mouse record is dropped whole: neither its button nor its cell, which
  // would be row 21, column 31, reaches the report.
  decoder.SetMouseReporting(false);
  decoder.Decode(Mouse(30, 20, win::kLeftButton));
  EXPECT_EQ(decoder.Mouse().Report(), (MouseReport{5, 10, false, false, false}));
}

TEST(ConsoleRecords, ABufferSizeRecordIsAResize) {
  RecordDecoder decoder;
  ConsoleRecord focus;
  focus.kind = ConsoleRecord::Kind::kFocus;
  focus.focus = true;
  decoder.Decode(focus);
  EXPECT_FALSE(decoder.resized);
  ConsoleRecord size;
  size.kind = ConsoleRecord::Kind::kBufferSize;
  // The decoder only raises the flag and does not read these sizes; the console class then asks
  // for the window's size itself and clears the flag.
  size.cols = 60;
  size.rows = 20;
  decoder.Decode(size);
  EXPECT_TRUE(decoder.resized);
  EXPECT_TRUE(decoder.Keys().empty());
}

}  // namespace
}  // namespace console
