// How the real terminal's input becomes the game's key texts and mouse state.

#include <curses.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "terminals/curses/curses_terminal.h"
#include "terminals/key_decoder.h"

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

TEST(KeyDecoding, AltAndALetterIsTheExtendedKeyOfThePc) {
  const struct {
    char letter;
    int scan;
  } cases[] = {{'a', 30}, {'q', 16}, {'x', 45}, {'z', 44}, {'m', 50}, {'X', 45}, {'P', 25}};
  for (const auto& c : cases) EXPECT_EQ(AltKeyText(c.letter), Extended(c.scan)) << c.letter;
  EXPECT_EQ(AltKeyText('1'), "");
  EXPECT_EQ(AltKeyText('['), "");
}

// What the decoder gives for bytes, the input ending after them.
std::vector<std::string> DecodeKeys(std::string_view bytes, bool utf8 = true) {
  InputDecoder decoder(utf8);
  decoder.Feed(bytes);
  decoder.Flush();
  return {decoder.keys.begin(), decoder.keys.end()};
}

TEST(KeyDecoding, ASequenceCutShortWaitsForItsRest) {
  InputDecoder decoder(true);
  decoder.Feed("\033[");
  EXPECT_TRUE(decoder.Pending());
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
  EXPECT_EQ(DecodeKeys("\033Pq#0;2;0;0"), Keys{}) << "a string cut short";
  EXPECT_EQ(DecodeKeys("\xC3"), Keys{}) << "a character cut short";
}

TEST(KeyDecoding, WithoutUtf8EachByteIsALatin1Character) {
  EXPECT_EQ(DecodeKeys("\xE9", false), std::vector<std::string>{"\x82"});
  EXPECT_EQ(DecodeKeys("\xE9", true), std::vector<std::string>{}) << "not UTF-8";
}

TEST(KeyDecoding, TheTerminalsOwnKeysComeFirst) {
  InputDecoder decoder(true);
  decoder.AddKey("\033[[A", Extended(59));  // the Linux console's F1
  decoder.AddKey("\033[1~", Extended(82));
  decoder.Feed("\033[[A\033[1~\033[[Z");
  EXPECT_EQ(std::vector<std::string>(decoder.keys.begin(), decoder.keys.end()),
            (std::vector<std::string>{Extended(59), Extended(82)}));
}

using Keys = std::vector<std::string>;

// Bytes, the keys they give, and the decoder's setting: mouse reports on or
// off, the terminal's own keys, a window.
struct DecodeCase {
  const char* what;
  std::string bytes;
  Keys keys;
};

Keys Decode(InputDecoder& decoder, std::string_view bytes) {
  decoder.Feed(bytes);
  decoder.Flush();
  return {decoder.keys.begin(), decoder.keys.end()};
}

template <size_t N>
void ExpectKeys(const DecodeCase (&cases)[N], bool reporting = false, bool utf8 = true) {
  for (const DecodeCase& c : cases) {
    InputDecoder decoder(utf8);
    decoder.SetMouseReporting(reporting);
    EXPECT_EQ(Decode(decoder, c.bytes), c.keys) << c.what << ": " << testing::PrintToString(c.bytes);
  }
}

const std::string kUp = Extended(72);

// xterm's modifyOtherKeys (level 2) and the CSI u form: the character a
// terminal without these modes would have sent.
TEST(KeyDecoding, ModifiedKeysAreTheCharactersTheyType) {
  const DecodeCase cases[] = {
      {"Shift+B", "\033[27;2;66~", {"B"}},
      {"Shift+B, CSI u", "\033[66;2u", {"B"}},
      {"a name", "\033[27;2;66~ob \033[27;2;83~mith", {"B", "o", "b", " ", "S", "m", "i", "t", "h"}},
      {"Shift+Y at a question", "\033[27;2;89~", {"Y"}},
      {"Shift+1 already shifted", "\033[27;2;33~", {"!"}},
      {"Ctrl+H", "\033[27;5;104~", {"\b"}},
      {"Ctrl+H, CSI u", "\033[104;5u", {"\b"}},
      {"Ctrl+Shift+H", "\033[27;6;72~", {"\b"}},
      {"Ctrl+I", "\033[27;5;105~", {"\t"}},
      {"Ctrl+M", "\033[109;5u", {"\r"}},
      {"Ctrl+[", "\033[27;5;91~", {"\033"}},
      {"Ctrl+A", "\033[27;5;97~", {"\x01"}},
      {"Ctrl+ENTER", "\033[27;5;13~", {"\r"}},
      {"Shift+Tab", "\033[27;2;9~", {"\t"}},
      {"Ctrl+Backspace", "\033[27;5;127~", {"\b"}},
      {"Shift+Escape", "\033[27;2;27~", {"\033"}},
      {"Ctrl+8, a character of its own", "\033[27;5;56~", {"8"}},
      {"Alt+x", "\033[27;3;120~", {Extended(45)}},
      {"Alt+X, CSI u", "\033[88;4u", {Extended(45)}},
      {"Alt+ENTER, as Escape and ENTER", "\033[27;3;13~", {"\033", "\r"}},
      {"Alt+1, no key of the game's", "\033[27;3;49~", {}},
      {"a letter beyond ASCII", "\033[233;1u", {"\x82"}},
      {"a C1 control is no key", "\033[27;1;155~", {}},
      {"no character", "\033[27;5~", {}},
  };
  ExpectKeys(cases);
}

// kitty's keyboard protocol, with any of its flags left on: every key the
// game uses, and nothing for the releases and the modifier keys alone.
TEST(KeyDecoding, KittyKeyboardProtocolKeys) {
  const std::string f1 = Extended(59), f2 = Extended(60), f3 = Extended(61), f4 = Extended(62);
  const DecodeCase cases[] = {
      {"Escape", "\033[27u", {"\033"}},
      {"ENTER", "\033[13u", {"\r"}},
      {"keypad ENTER", "\033[57414u", {"\r"}},
      {"keypad ENTER with Num Lock", "\033[57414;129u", {"\r"}},
      {"keypad digits", "\033[57399u\033[57408u\033[57409u", {"0", "9", "."}},
      {"keypad Up", "\033[57419u", {kUp}},
      {"Tab", "\033[9u", {"\t"}},
      {"Backspace", "\033[127u", {"\b"}},
      {"a letter", "\033[97u", {"a"}},
      {"Shift and a letter", "\033[97;2u", {"A"}},
      {"Shift and a letter, with its shifted key", "\033[97:65;2u", {"A"}},
      {"Shift+1, with its shifted key", "\033[49:33;2u", {"!"}},
      {"Shift+1 on the US layout", "\033[49;2u", {"!"}},
      {"Caps Lock", "\033[97;65u", {"A"}},
      {"Caps Lock and Shift", "\033[97;66u", {"a"}},
      {"a repeat", "\033[97;1:2u", {"a"}},
      {"a release", "\033[97;1:3u", {}},
      {"with its text", "\033[97;1;97u", {"a"}},
      {"with its text and no modifiers", "\033[111;;111u", {"o"}},
      {"F1 to F4", "\033[1P\033[Q\033[13~\033[S", {f1, f2, f3, f4}},
      {"F1 to F4 as numbers", "\033[57364u\033[57365u\033[57366u\033[57367u", {f1, f2, f3, f4}},
      {"F1 with an event", "\033[1;1:1P", {f1}},
      {"F1 released", "\033[1;1:3P", {}},
      {"Up repeated", "\033[1;1:2A", {kUp}},
      {"Up released", "\033[1;1:3A", {}},
      {"Up with Num Lock", "\033[1;129A", {kUp}},
      {"Insert with an event", "\033[2;1:1~", {Extended(82)}},
      {"Ctrl+Up, as always", "\033[1;5A", {}},
      {"Shift alone", "\033[57441;2u", {}},
      {"Caps Lock alone", "\033[57358u", {}},
      {"the flags the terminal reports", "\033[?31u", {}},
      // All flags on: Shift+b, o, ENTER with their releases and modifier keys.
      {"every key in the protocol",
       "\033[57441;2u\033[98:66;2;66u\033[98:66;2:3u\033[57441;1:3u"
       "\033[111;;111u\033[111;1:3u\033[13u\033[13;1:3u",
       {"B", "o", "\r"}},
  };
  ExpectKeys(cases);
}

// A keypad left in application mode by a program that died there.
TEST(KeyDecoding, TheKeypadInApplicationMode) {
  const DecodeCase cases[] = {
      {"ENTER", "\033OM", {"\r"}},
      {"digits and the point", "\033Op\033Oy\033On", {"0", "9", "."}},
      {"signs", "\033Ok\033Om\033Oj\033Oo", {"+", "-", "*", "/"}},
  };
  ExpectKeys(cases);
}

// st's Insert and Delete, and ESC [ M, its Ctrl+Delete, which is a mouse
// report only while the game has reporting on.
TEST(KeyDecoding, StEditingKeys) {
  const DecodeCase keys[] = {
      {"Insert", "\033[4h", {Extended(82)}},
      {"Delete", "\033[P", {Extended(83)}},
      {"Ctrl+Delete, then letters", "\033[Mabc", {"a", "b", "c"}},
      {"Ctrl+Delete, then Up", "\033[M\033[A", {kUp}},
  };
  ExpectKeys(keys);
  const DecodeCase reporting[] = {
      {"Ctrl+Delete, then Up", "\033[M\033[Ab", {kUp, "b"}},
      {"Ctrl+Delete, then ENTER", "\033[M\rb", {"\r", "b"}},
      {"Ctrl+Delete, then a letter, then nothing", "\033[Ma", {"a"}},
      {"after an SGR report, ESC [ M is a key", "\033[<35;5;5M\033[Mabc", {"a", "b", "c"}},
      {"an X10 report", "\033[M !!ab", {"a", "b"}},
  };
  ExpectKeys(reporting, true);
}

// A terminal's own string comes first, even one that a control sequence
// would go on after (rxvt's Shift+Insert).
TEST(KeyDecoding, TheTerminalsOwnStringsComeFirst) {
  InputDecoder decoder(true);
  decoder.AddKey("\033[2$", Extended(82));
  decoder.AddKey("\033[P", Extended(59));
  EXPECT_EQ(Decode(decoder, "\033[2$x\033[P"), (Keys{Extended(82), "x", Extended(59)}));
  InputDecoder common(true);
  EXPECT_EQ(Decode(common, "\033[2$x\033[P"), (Keys{Extended(83)})) << "a control sequence, dropped whole";
}

// Malformed UTF-8 types no ASCII, and an 8-bit C1 introducer begins the
// same sequence as its 7-bit form.
TEST(KeyDecoding, MalformedUtf8AndC1Introducers) {
  const DecodeCase cases[] = {
      {"an overlong A", "\xC1\x81z", {"z"}},
      {"an overlong A in three bytes", "\xE0\x81\x81z", {"z"}},
      {"an overlong ENTER", "\xC0\x8Dz", {"z"}},
      {"an overlong Escape", "\xC0\x9Bz", {"z"}},
      {"an overlong in four bytes", "\xF0\x80\x81\x81z", {"z"}},
      {"a surrogate", "\xED\xA0\x80z", {"z"}},
      {"beyond Unicode", "\xF4\x90\x80\x80z", {"z"}},
      {"a lead that begins nothing", "\xF8\x81z", {"z"}},
      {"a continuation alone", "\x81z", {"z"}},
      {"cut short by a letter", "\xC3z", {"z"}},
      {"8-bit CSI, then Up", "\xC2\x9B" "A", {kUp}},
      {"8-bit CSI, a sequence dropped whole", "a\xC2\x9B" "1;5Ab", {"a", "b"}},
      {"8-bit CSI, a paste marker", "\xC2\x9B" "200~x\xC2\x9B" "201~", {"x"}},
      {"8-bit CSI, cut short", "\xC2\x9B", {}},
      {"8-bit SS3, F1", "\xC2\x8FP", {Extended(59)}},
      {"8-bit SS3 alone is not Alt+O", "\xC2\x8F", {}},
      {"8-bit OSC, ended by BEL", "\xC2\x9D" "0;title\ab", {"b"}},
      {"8-bit DCS, ended by 8-bit ST", "\xC2\x90" "1$r0m\xC2\x9C" "b", {"b"}},
      {"8-bit APC, ended by ESC \\", "\xC2\x9FGi=1;OK\033\\b", {"b"}},
      {"8-bit DCS holding a quotation mark", "\xC2\x90q\xE2\x80\x9C" "b\xC2\x9C" "c", {"c"}},
      {"another C1 control", "\xC2\x85z", {"z"}},
      // Raw, as a terminal sending 8-bit controls sends them whatever the locale.
      {"raw 8-bit CSI, its parameters and final", "a\x9B" "42~b", {"a", "b"}},
      {"raw 8-bit CSI, then Up", "\x9B" "A", {kUp}},
      {"raw 8-bit SS3, F1", "\x8FP", {Extended(59)}},
      {"raw 8-bit OSC, ended by BEL", "\x9D" "0;title\ab", {"b"}},
      {"raw 8-bit CSI, cut short", "\x9B" "4", {}},
      {"C1 bytes inside characters are no introducers", "\xC3\x9C\xE2\x88\x9E", {"\x9A", "\xEC"}},
  };
  ExpectKeys(cases);
  const DecodeCase latin1[] = {
      {"8-bit CSI, then Up", "\x9B" "A", {kUp}},
      {"8-bit OSC", "\x9D" "0;t\x9C" "b", {"b"}},
      {"another C1 control", "\x85z", {"z"}},
  };
  ExpectKeys(latin1, false, false);
}

// The reader waits a moment for what follows Escape alone or Escape and a
// letter, and long for the rest of a sequence that has surely begun.
TEST(KeyDecoding, HowLongTheRestMayTake) {
  const struct {
    std::string bytes;
    double wait;
  } cases[] = {
      {"", -1.0},
      {"a", -1.0},
      {"\033", kEscapeAloneSeconds},
      {"\033O", kEscapeAloneSeconds},
      {"\033P", kEscapeAloneSeconds},
      {"\033[", kSequenceRestSeconds},
      {"\033]", kSequenceRestSeconds},
      {"\033OP", -1.0},
      {"\033[<35;5", kSequenceRestSeconds},
      {"\033[1", kSequenceRestSeconds},
      {"\033Pq", kSequenceRestSeconds},
      {"\033 ", kEscapeAloneSeconds},
      {"\xC2\x9B", kSequenceRestSeconds},
      {"\x9B", kSequenceRestSeconds},
      {"\xC2\x8F", kSequenceRestSeconds},
      {"\xC3", kSequenceRestSeconds},
  };
  for (const auto& c : cases) {
    InputDecoder decoder(true);
    decoder.Feed(c.bytes);
    EXPECT_EQ(decoder.RestWait(), c.wait) << testing::PrintToString(c.bytes);
  }
  EXPECT_GE(kSequenceRestSeconds, 1.0) << "a slow link's retransmit takes 200 ms and more";
}

// A sequence split in two by a slow link: nothing of it is typed, however
// long the pause, as long as the rest comes before the reader gives up.
TEST(KeyDecoding, ASplitSequenceIsOneSequence) {
  InputDecoder decoder(true);
  decoder.SetMouseReporting(true);
  decoder.Feed("\033[<35;5");
  decoder.Feed("2;12M");
  decoder.Feed("\033[1");
  decoder.Feed("5~");
  EXPECT_EQ(std::vector<std::string>(decoder.keys.begin(), decoder.keys.end()), Keys{Extended(63)});
  EXPECT_EQ(decoder.pointer.Report().row, 12);
  EXPECT_EQ(decoder.pointer.Report().col, 52);
  // One that never ends is dropped whole, and what comes once its tail can
  // no longer come is read anew.
  decoder.Feed("\033[<35;5");
  EXPECT_TRUE(decoder.Pending());
  decoder.Flush();
  EXPECT_TRUE(decoder.Pending()) << "its tail may still come";
  decoder.Flush();
  decoder.Feed("b");
  EXPECT_EQ(std::vector<std::string>(decoder.keys.begin(), decoder.keys.end()), (Keys{Extended(63), "b"}));
  // An X10 report split after its introducer, from a terminal without SGR.
  InputDecoder x10(true);
  x10.SetMouseReporting(true);
  x10.Feed("\033[M");
  x10.Feed(" !");
  x10.Feed("!");
  EXPECT_TRUE(x10.keys.empty());
  EXPECT_TRUE(x10.pointer.Report().left);
}

// A slow link delivers the rest of a sequence after the reader gave up on
// it: that tail types nothing, in one read or in many, while whatever
// cannot be one is typed.
TEST(KeyDecoding, TheTailOfASequenceGivenUpIsNotTyped) {
  const std::string altO = Extended(24);
  const struct {
    const char* what;
    std::string first, later;  // the reader gives up between the two
    Keys keys;
  } cases[] = {
      {"Escape, then [A", "\033", "[A", {"\033"}},
      {"Escape, then [A and a key", "\033", "[Ab", {"\033", "b"}},
      {"Escape, then F5's rest", "\033", "[15~", {"\033"}},
      {"Escape, then F1's rest in SS3", "\033", "OP", {"\033"}},
      {"Escape, then the Linux console's F1", "\033", "[[A", {"\033"}},
      {"Escape, then ] and a name", "\033", "]Ann\r", {"\033", "]", "A", "n", "n", "\r"}},
      {"Escape, then _ and a name", "\033", "_Ann\r", {"\033", "_", "A", "n", "n", "\r"}},
      {"Escape, then ^ and ENTER", "\033", "^\r", {"\033", "^", "\r"}},
      {"Escape, then [ alone", "\033", "[", {"\033", "["}},
      {"Escape, then O alone", "\033", "O", {"\033", "O"}},
      {"Escape, then a letter", "\033", "h", {"\033", "h"}},
      {"Escape, then a letter that begins a string", "\033", "Pat", {"\033", "P", "a", "t"}},
      {"Escape, then the concealment key", "\033", "X", {"\033", "X"}},
      {"Escape, then [ and ENTER", "\033", "[\r", {"\033", "[", "\r"}},
      {"Escape, then a name that begins with O", "\033", "Olga", {"\033", "O", "l", "g", "a"}},
      {"Escape, then O and a digit", "\033", "O5\r", {"\033", "\r"}},
      {"Escape, then a name in capitals that begins with O", "\033", "OTTO\r", {"\033", "O", "T", "T", "O", "\r"}},
      {"Escape, then O and a capital no key ends with", "\033", "OK", {"\033", "O", "K"}},
      {"Escape, then O and a key's capital", "\033", "OB\r", {"\033", "\r"}},
      {"Alt+O, then a capital no key ends with", "\033O", "K", {altO, "K"}},
      {"Escape, then [ and a lowercase letter", "\033", "[h", {"\033", "[", "h"}},
      {"Escape, then a sequence of its own", "\033", "\033[A", {"\033", kUp}},
      {"Escape, then Escape alone", "\033", "\033", {"\033", "\033"}},
      {"Escape, then a key, then [A", "\033", "b[A", {"\033", "b", "[", "A"}},
      {"Escape and a space, then a letter", "\033 ", "F", {"F"}},
      {"a report's tail", "\033[<35;5", "2;12M", {}},
      {"a report's tail, then a digit", "\033[<35;5", "2;12M7", {"7"}},
      {"a report's tail cut short, then ENTER", "\033[<35;5", "7\r", {"\r"}},
      {"a report's final alone", "\033[<35;5", "M", {}},
      {"a function key's tail", "\033[1", "5~", {}},
      {"a function key's tail, then a sequence of its own", "\033[1", "\033[B", {Extended(80)}},
      {"an 8-bit CSI's tail", "\xC2\x9B", "1;5Ab", {"b"}},
      {"Alt+O, then SS3's letter", "\033O", "A", {altO}},
      {"Alt+O, then a lowercase letter", "\033O", "k", {altO, "k"}},
      {"Alt+P, then typing", "\033P", "at", {Extended(25), "a", "t"}},
      {"SS3 with a parameter, then its letter", "\033O5", "P", {}},
      {"the Linux console's F1, then its letter", "\033[[", "A", {}},
      {"a string's tail", "\033]11;rgb:00", "00/0000/0000\033\\b", {"b"}},
      {"a string's tail never ended", "\033P1$r", "0m", {}},
  };
  for (const auto& c : cases) {
    InputDecoder decoder(true);
    decoder.SetMouseReporting(true);
    decoder.Feed(c.first);
    decoder.Flush();
    EXPECT_EQ(Decode(decoder, c.later), c.keys) << c.what;
    EXPECT_EQ(decoder.pointer.Report().row, kPointerStartRow) << c.what;
  }
}

// Bytes that come one at a time, `gap` seconds apart, read as the reader
// reads them: whatever waits is given up once the terminal has been quiet
// for RestWait(), and the input ends after a long quiet.
Keys Trickle(InputDecoder& decoder, std::string_view bytes, double gap) {
  for (char c : bytes) {
    while (decoder.Pending() && decoder.RestWait() <= gap) decoder.Flush();
    decoder.Feed(std::string_view(&c, 1));
  }
  while (decoder.Pending()) decoder.Flush();
  return {decoder.keys.begin(), decoder.keys.end()};
}

// Each byte on its own, as through a serial line or a relay that delays
// every byte: a key's sequence, a report and the cursor-position answer
// type nothing but the Escape that had to be taken alone; the keys a
// player types after Escape are typed. A link slower than a tail may take
// types what it sends.
TEST(KeyDecoding, SequencesThatComeAByteAtATime) {
  const std::string x10Click = "\033[M \x52\x25";  // the left button at column 50, row 5
  const struct {
    const char* what;
    std::string bytes;
    double gap;
    Keys keys;
  } cases[] = {
      {"Up", "\033[A", 0.2, {"\033"}},
      {"F2", "\033OQ", 0.2, {"\033"}},
      {"F5", "\033[15~", 0.2, {"\033"}},
      {"Up with Ctrl", "\033[1;5A", 0.2, {"\033"}},
      {"a click and its release, SGR", "\033[<0;10;5M\033[<0;10;5m", 0.2, {"\033", "\033"}},
      {"a click, X10", x10Click, 0.2, {"\033"}},
      {"the cursor-position answers", "\033[1;12R\033[1;13R", 0.2, {"\033", "\033"}},
      {"a name between keys", "A\033[An\033OQn\033[15~", 0.2, {"A", "\033", "n", "\033", "n", "\033"}},
      {"a string, which the game never asks for: the player's keys", "\033]1;r\033\\b", 0.2,
       {"\033", "]", "1", ";", "r", "\033", "\\", "b"}},
      {"a string begun in time", "\033]11;rgb:0/0/0\033\\b", 0.1, {"b"}},
      {"Escape, then a letter", "\033b", 0.2, {"\033", "b"}},
      {"Escape, then O and ENTER", "\033O\r", 0.2, {"\033", "O", "\r"}},
      {"Escape, then a name that begins with O", "\033Ok", 0.2, {"\033", "O", "k"}},
      {"Escape, then the concealment key", "\033X", 0.2, {"\033", "X"}},
      {"Escape, then [ alone", "\033[", 0.2, {"\033", "["}},
      {"Escape, then _ and a name", "\033_Ann\r", 0.3, {"\033", "_", "A", "n", "n", "\r"}},
      {"Escape, then a name in capitals that begins with O", "\033OTTO\r", 0.3, {"\033", "O", "T", "T", "O", "\r"}},
      {"a slower link", "\033[A", 1.0, {"\033"}},
      {"quick enough for Up", "\033[A", 0.05, {kUp}},
      {"quick enough for Alt+b", "\033b", 0.05, {Extended(48)}},
      {"quick enough for F2", "\033OQ", 0.1, {Extended(60)}},
      {"slower than a tail may take", "\033[A", kTailSeconds + 1, {"\033", "[", "A"}},
  };
  for (const auto& c : cases) {
    InputDecoder decoder(true);
    decoder.SetMouseReporting(true);
    decoder.SetWindow(25, 80);
    EXPECT_EQ(Trickle(decoder, c.bytes, c.gap), c.keys) << c.what;
    EXPECT_FALSE(decoder.pointer.Report().left) << c.what;
    EXPECT_EQ(decoder.pointer.Report().row, kPointerStartRow) << c.what;
  }
  // The same click quick enough is one.
  InputDecoder quick(true);
  quick.SetMouseReporting(true);
  quick.SetWindow(25, 80);
  EXPECT_EQ(Trickle(quick, x10Click, 0.05), Keys{});
  EXPECT_TRUE(quick.pointer.Report().left);
}

// The tail of what was given up may come a while after the give-up, and
// then a while after each of its bytes; then the next bytes are read anew.
TEST(KeyDecoding, HowLongATailMayTake) {
  InputDecoder decoder(true);
  decoder.Feed("\033");
  decoder.Flush();
  EXPECT_TRUE(decoder.Pending()) << "the rest may still come";
  EXPECT_EQ(decoder.RestWait(), kEscapeAloneSeconds + kTailSeconds);
  decoder.Feed("");
  EXPECT_TRUE(decoder.Pending()) << "nothing came";
  decoder.Feed("[");
  EXPECT_EQ(decoder.RestWait(), kTailSeconds) << "after a byte of the tail";
  decoder.Feed("1");
  decoder.Feed("A");
  EXPECT_FALSE(decoder.Pending());
  decoder.Feed("[A");
  EXPECT_EQ(Keys(decoder.keys.begin(), decoder.keys.end()), (Keys{"\033", "[", "A"}));
  InputDecoder begun(true);
  begun.Feed("\033[1");
  begun.Flush();
  EXPECT_EQ(begun.RestWait(), kSequenceRestSeconds + kTailSeconds);
  InputDecoder late(true);
  late.Feed("\033");
  late.Flush();
  late.Flush();
  EXPECT_FALSE(late.Pending()) << "the tail's time is over";
  late.Feed("[A");
  EXPECT_EQ(Keys(late.keys.begin(), late.keys.end()), (Keys{"\033", "[", "A"}));
  InputDecoder ended(true);
  ended.Feed("a");
  ended.Flush();
  EXPECT_FALSE(ended.Pending()) << "nothing was given up";
}

// Ctrl-C, Ctrl-\ and Ctrl-Z in the forms of xterm's modifyOtherKeys and
// kitty's protocol are the line's signal keys, not keys typed; other
// control characters are keys, and so are these where the line makes no
// signal of them.
TEST(KeyDecoding, TheLinesSignalKeysInAKeyboardModesForm) {
  const std::string kDefaultLine = "\x03\x1c\x1a";
  const struct {
    const char* what;
    std::string line;  // the line's signal characters
    std::string bytes;
    std::string signals;
    Keys keys;
  } cases[] = {
      {"Ctrl-C, modifyOtherKeys", kDefaultLine, "\033[27;5;99~", "\x03", {}},
      {"Ctrl-Z, modifyOtherKeys", kDefaultLine, "\033[27;5;122~", "\x1a", {}},
      {"Ctrl-\\, modifyOtherKeys", kDefaultLine, "\033[27;5;92~", "\x1c", {}},
      {"Ctrl-C, CSI u", kDefaultLine, "\033[99;5u", "\x03", {}},
      {"Ctrl-Z, CSI u", kDefaultLine, "\033[122;5u", "\x1a", {}},
      {"Ctrl-\\, CSI u", kDefaultLine, "\033[92;5u", "\x1c", {}},
      {"Ctrl-C pressed, kitty's event", kDefaultLine, "\033[99;5:1u", "\x03", {}},
      {"Ctrl-C released", kDefaultLine, "\033[99;5:3u", "", {}},
      {"Ctrl-Shift-C, modifyOtherKeys", kDefaultLine, "\033[27;6;67~", "\x03", {}},
      {"Ctrl-Shift-C, kitty's shifted key", kDefaultLine, "\033[99:67;6u", "\x03", {}},
      {"Ctrl-C with Caps Lock", kDefaultLine, "\033[99;69u", "\x03", {}},
      {"Ctrl-Alt-C", kDefaultLine, "\033[27;7;99~", "\x03", {}},
      {"between keys", kDefaultLine, "a\033[99;5ub", "\x03", {"a", "b"}},
      {"Ctrl-A is a key", kDefaultLine, "\033[27;5;97~", "", {"\x01"}},
      {"c alone is a letter", kDefaultLine, "\033[99u", "", {"c"}},
      {"a line without signals", "", "\033[27;5;99~", "", {"\x03"}},
      {"an interrupt key of the line's own", "\x18", "\033[99;5u\033[120;5u", "\x18", {"\x03"}},
  };
  for (const auto& c : cases) {
    InputDecoder decoder(true);
    decoder.SetLineSignalCharacters(c.line);
    EXPECT_EQ(Decode(decoder, c.bytes), c.keys) << c.what;
    EXPECT_EQ(decoder.lineSignals, c.signals) << c.what;
  }
}

// Reports while the game has reporting off move nothing, and X10 reports
// that no cell of the window can give are ignored.
TEST(KeyDecoding, MouseReportsThatCannotBeRight) {
  auto x10 = [](int code, int col, int row) {
    return std::string("\033[M") + static_cast<char>(32 + code) + static_cast<char>((32 + col) & 0xff) +
           static_cast<char>((32 + row) & 0xff);
  };
  const struct {
    const char* what;
    int rows, cols;
    std::string bytes;
    bool moved;
  } cases[] = {
      {"a click in the window", 25, 80, x10(0, 50, 12), true},
      {"beyond the window's right edge", 25, 80, x10(0, 81, 12), false},
      {"below the window", 25, 80, x10(0, 50, 26), false},
      {"column 306 wrapped to 50", 30, 310, x10(0, 306, 12), false},
      {"column 50 where 306 is off the window", 30, 300, x10(0, 50, 12), true},
      {"row 300 wrapped to 44", 310, 100, x10(0, 50, 300), false},
      {"column 0", 25, 80, x10(0, 0, 12), false},
      {"a window not known", 0, 0, x10(0, 50, 12), true},
  };
  for (const auto& c : cases) {
    InputDecoder decoder(true);
    decoder.SetMouseReporting(true);
    decoder.SetWindow(c.rows, c.cols);
    decoder.Feed(c.bytes);
    EXPECT_EQ(decoder.pointer.Report().left, c.moved) << c.what;
    EXPECT_TRUE(decoder.keys.empty()) << c.what;
  }
  InputDecoder off(true);
  off.SetMouseReporting(false);
  off.Feed("\033[<0;50;12M");
  EXPECT_FALSE(off.pointer.Report().left);
  EXPECT_EQ(off.pointer.Report().row, kPointerStartRow);
  EXPECT_TRUE(off.keys.empty());
}

}  // namespace
}  // namespace console
