// Raw bytes from a terminal, through ncurses and the game's reading code,
// into key texts and the mouse pointer: the decoding the fuzzer also drives.

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "console/curses_terminal.h"

namespace console {
namespace {

// The player's locale: UTF-8, so that typed letters beyond ASCII decode.
class TerminalInput : public testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::setlocale(LC_CTYPE, nullptr);
    oldLocale_ = old ? old : "C";
    if (!std::setlocale(LC_CTYPE, "C.UTF-8")) GTEST_SKIP() << "no UTF-8 locale";
  }
  void TearDown() override { std::setlocale(LC_CTYPE, oldLocale_.c_str()); }

 private:
  std::string oldLocale_;
};

using Keys = std::vector<std::string>;

std::string Extended(int scan) { return std::string(1, '\0') + static_cast<char>(scan); }

// xterm reports the mouse in SGR form, tmux and screen in the X10 form.
const char* const kSgrTerm = "xterm-256color";
const char* const kX10Terms[] = {"tmux-256color", "screen"};

// An X10 report: button code, 1-based column and row, each plus 32.
std::string X10(int button, int col, int row) {
  return std::string("\033[M") + static_cast<char>(32 + button) + static_cast<char>(32 + col) +
         static_cast<char>(32 + row);
}

TEST_F(TerminalInput, KeySequencesBecomeKeyTexts) {
  const struct {
    std::string bytes;
    Keys keys;
  } cases[] = {
      {"\033[A", {Extended(72)}},
      {"\033OA", {Extended(72)}},  // the same key in application cursor mode
      {"\033[B\033[D\033[C", {Extended(80), Extended(75), Extended(77)}},
      {"\033OB\033OD\033OC", {Extended(80), Extended(75), Extended(77)}},
      {"\033[H\033[F\033OH\033OF", {Extended(71), Extended(79), Extended(71), Extended(79)}},
      {"\033OP\033[15~\033[21~", {Extended(59), Extended(63), Extended(68)}},
      {"\x7f", {"\b"}},
      {"\b", {"\b"}},
      {"\r", {"\r"}},
      {"Hb1", {"H", "b", "1"}},
      {"\xC3\xA9", {"\x82"}},            // é typed in a UTF-8 locale
      {"\xE2\x82\xAC", {}},              // € has no glyph on the table
      {"\033", {"\033"}},                // Escape alone
      {"\033[5~\033[6~\033[3~", {Extended(73), Extended(81), Extended(83)}},
  };
  for (const char* term : {kSgrTerm, kX10Terms[0], kX10Terms[1]}) {
    for (const auto& c : cases) {
      const DecodedInput in = DecodeTerminalInput(term, c.bytes);
      ASSERT_TRUE(in.opened) << term;
      EXPECT_EQ(in.keys, c.keys) << term << " bytes " << testing::PrintToString(c.bytes);
    }
  }
}

TEST_F(TerminalInput, UnknownTerminalTypeDecodesNothing) {
  const DecodedInput in = DecodeTerminalInput("no-such-terminal", "abc");
  EXPECT_FALSE(in.opened);
  EXPECT_TRUE(in.keys.empty());
}

struct MouseCase {
  const char* what;
  std::string bytes;
  MouseReport mouse;  // after the last report
};

void ExpectMouse(const std::string& term, const MouseCase& c) {
  const DecodedInput in = DecodeTerminalInput(term, c.bytes);
  ASSERT_TRUE(in.opened) << term;
  EXPECT_TRUE(in.keys.empty()) << term << ": " << c.what << " typed a key";
  const MouseReport& m = in.mouse;
  EXPECT_EQ(m.row, c.mouse.row) << term << ": " << c.what;
  EXPECT_EQ(m.col, c.mouse.col) << term << ": " << c.what;
  EXPECT_EQ(m.left, c.mouse.left) << term << ": " << c.what;
  EXPECT_EQ(m.middle, c.mouse.middle) << term << ": " << c.what;
  EXPECT_EQ(m.right, c.mouse.right) << term << ": " << c.what;
}

TEST_F(TerminalInput, SgrMouseReports) {
  const MouseCase cases[] = {
      {"left press", "\033[<0;10;5M", {5, 10, true, false, false}},
      {"left press and release", "\033[<0;10;5M\033[<0;10;5m", {5, 10, false, false, false}},
      {"motion with no button", "\033[<35;20;7M", {7, 20, false, false, false}},
      {"drag with left held", "\033[<0;10;5M\033[<32;11;6M", {6, 11, true, false, false}},
      {"both buttons", "\033[<0;3;4M\033[<2;3;4M", {4, 3, true, false, true}},
      {"middle press", "\033[<1;40;12M", {12, 40, false, true, false}},
      {"off the table", "\033[<35;200;90M", {25, 80, false, false, false}},
  };
  for (const auto& c : cases) ExpectMouse(kSgrTerm, c);
}

TEST_F(TerminalInput, X10MouseReports) {
  const MouseCase cases[] = {
      {"left press at the corner", X10(0, 1, 1), {1, 1, true, false, false}},
      {"left press", X10(0, 10, 5), {5, 10, true, false, false}},
      {"left press and release", X10(0, 10, 5) + X10(3, 10, 5), {5, 10, false, false, false}},
      {"motion with no button", X10(35, 20, 7), {7, 20, false, false, false}},
      {"right press", X10(2, 70, 24), {24, 70, false, false, true}},
  };
  for (const char* term : kX10Terms)
    for (const auto& c : cases) ExpectMouse(term, c);
}

// A report cut short by the end of the input leaves ncurses nothing to wait
// for: the decoding ends, with the pointer still on the table.
TEST_F(TerminalInput, ReportsCutShortEnd) {
  for (const char* term : {kSgrTerm, kX10Terms[0], kX10Terms[1]}) {
    for (const std::string bytes : {"\033[<0;10", "\033[<0;10;5", "\033[M ", "\033[M !"}) {
      const DecodedInput in = DecodeTerminalInput(term, bytes);
      ASSERT_TRUE(in.opened);
      EXPECT_TRUE(in.mouse.row >= 1 && in.mouse.row <= 25 && in.mouse.col >= 1 && in.mouse.col <= 80)
          << term << " bytes " << testing::PrintToString(bytes);
    }
  }
}

TEST_F(TerminalInput, KeysAndMouseReportsInterleaved) {
  const DecodedInput in =
      DecodeTerminalInput(kSgrTerm, "H\033[<0;10;5M\033[A\033[<0;10;5m\r");
  EXPECT_EQ(in.keys, (Keys{"H", Extended(72), "\r"}));
  EXPECT_FALSE(in.mouse.left);
  EXPECT_EQ(in.mouse.row, 5);
}

}  // namespace
}  // namespace console
