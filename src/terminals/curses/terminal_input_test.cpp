// Raw bytes from a terminal, through ncurses and the game's reading code,
// into key texts and the mouse pointer: the decoding the fuzzer also drives.

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

#include "terminals/curses/curses_terminal.h"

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


// An SGR report: button code, 1-based column and row; a release ends in "m".
std::string Sgr(int button, int col, int row, bool release = false) {
  return "\033[<" + std::to_string(button) + ";" + std::to_string(col) + ";" + std::to_string(row) +
         (release ? "m" : "M");
}

// A report in the form the terminal type uses: X10 has no release of its own
// button, only code 3, "all up".
std::string Report(const char* term, int button, int col, int row, bool release = false) {
  if (term == kSgrTerm) return Sgr(button, col, row, release);
  return X10(release ? 3 : button, col, row);
}

const char* const kAllTerms[] = {kSgrTerm, kX10Terms[0], kX10Terms[1]};

// The held buttons at one poll, as "LMR" with "-" for a button up.
std::string Held(const MouseReport& m) {
  return std::string(m.left ? "L" : "-") + (m.middle ? "M" : "-") + (m.right ? "R" : "-");
}

// The buttons held as the polls saw them change.
std::vector<std::string> HeldAtEachPoll(const DecodedInput& in) {
  std::vector<std::string> held;
  for (const MouseReport& m : in.polls)
    if (held.empty() || held.back() != Held(m)) held.push_back(Held(m));
  return held;
}

// Wheels (buttons 4 to 7: up, down, left, right) and the extra buttons 8 to
// 11 only move the pointer; a left press after them is a left press alone.
TEST_F(TerminalInput, WheelsAndExtraButtonsHoldNothing) {
  for (const char* term : kAllTerms) {
    for (int code : {64, 65, 66, 67, 128, 129, 130, 131}) {
      // X10 codes stop at 223, with the 32 added: 128 and above do not fit.
      if (term != kSgrTerm && code >= 128) continue;
      const std::string what = std::string(term) + " button code " + std::to_string(code);
      DecodedInput in = DecodeTerminalInput(term, Report(term, code, 30, 5));
      EXPECT_EQ(Held(in.mouse), "---") << what;
      EXPECT_EQ(in.mouse.row, 5) << what;
      EXPECT_EQ(in.mouse.col, 30) << what;
      EXPECT_TRUE(in.keys.empty()) << what;
      if (term == kSgrTerm) {
        in = DecodeTerminalInput(term, Sgr(code, 30, 5, true));
        EXPECT_EQ(Held(in.mouse), "---") << what << " released";
      }
      in = DecodeTerminalInput(term, Report(term, code, 30, 5) + Report(term, 0, 50, 12));
      EXPECT_EQ(HeldAtEachPoll(in), std::vector<std::string>{"L--"}) << what << ", then a left press";
      in = DecodeTerminalInput(term, Report(term, 2, 50, 12) + Report(term, code, 30, 5));
      EXPECT_EQ(Held(in.mouse), "--R") << what << " lets go of no button";
    }
  }
}

// Reports that came in one read, as a quick click over ssh or a touchpad tap
// sends them: a game polling afterwards sees every press held, then let go.
TEST_F(TerminalInput, QuickClicksAreSeenByAPoll) {
  using Polls = std::vector<std::string>;
  for (const char* term : kAllTerms) {
    const auto report = [term](int button, bool release = false) {
      return Report(term, button, 50, 12, release);
    };
    const struct {
      const char* what;
      std::string bytes;
      Polls polls;
    } cases[] = {
        {"a left click", report(0) + report(0, true), {"L--", "---"}},
        {"a right click", report(2) + report(2, true), {"--R", "---"}},
        {"a middle click", report(1) + report(1, true), {"-M-", "---"}},
        {"a double click", report(0) + report(0, true) + report(0) + report(0, true),
         {"L--", "---", "L--", "---"}},
        {"both buttons", report(0) + report(2) + report(0, true) + report(2, true), {"L-R", "---"}},
    };
    for (const auto& c : cases) {
      const DecodedInput in = DecodeTerminalInput(term, c.bytes);
      EXPECT_EQ(HeldAtEachPoll(in), c.polls) << term << ": " << c.what;
      EXPECT_EQ(in.polls.front().row, 12) << term << ": " << c.what;
      EXPECT_EQ(in.polls.front().col, 50) << term << ": " << c.what;
      EXPECT_TRUE(in.keys.empty()) << term << ": " << c.what;
    }
  }
}

TEST_F(TerminalInput, ThePointerStartsInTheMiddleOfTheScreen) {
  for (const char* term : kAllTerms) {
    const DecodedInput in = DecodeTerminalInput(term, "");
    EXPECT_EQ(in.mouse.row, 13) << term;
    EXPECT_EQ(in.mouse.col, 41) << term;
  }
}

// A burst longer than one read of the terminal: a key, a character or a
// report that straddles two reads decodes as one.
TEST_F(TerminalInput, ABurstLongerThanOneReadLosesNothing) {
  const struct {
    const char* what;
    std::string tail;
    Keys keys;
  } cases[] = {
      {"a cursor key", "\033[A", {Extended(72)}},
      {"a letter in UTF-8", "\xC3\xA9", {"\x82"}},
      {"Alt and a letter", "\033x", {Extended(45)}},
      {"a mouse report", "\033[<0;10;5M", {}},
  };
  for (const auto& c : cases) {
    for (size_t before : {4095, 4094, 8191, 12287}) {
      Keys expected(before, "b");
      expected.insert(expected.end(), c.keys.begin(), c.keys.end());
      expected.push_back("H");
      const DecodedInput in = DecodeTerminalInput(kSgrTerm, std::string(before, 'b') + c.tail + "H");
      ASSERT_TRUE(in.opened);
      EXPECT_EQ(in.keys, expected) << c.what << " after " << before << " bytes";
    }
  }
}

// On the PC, Alt and a letter is an extended key, which no field takes.
TEST_F(TerminalInput, AltAndALetterIsOneExtendedKey) {
  for (const char* term : kAllTerms) {
    EXPECT_EQ(DecodeTerminalInput(term, "ab\033xc").keys, (Keys{"a", "b", Extended(45), "c"})) << term;
    EXPECT_EQ(DecodeTerminalInput(term, "\033Q\033h").keys, (Keys{Extended(16), Extended(35)})) << term;
  }
}

// Whatever sequence the game has no use for goes whole: none of its text
// reaches a field, and the keys around it are kept.
TEST_F(TerminalInput, SequencesTheGameDoesNotKnowAreDropped) {
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"a control sequence", "\033[1;5A"},
      {"a private one", "\033[?1;2c"},
      {"a paste's markers", "\033[200~\033[201~"},
      {"a device control string", "\033P1$r0m\033\\"},
      {"an operating system command ended by BEL", "\033]0;title\a"},
      {"an operating system command ended by ST", "\033]11;rgb:0000/0000/0000\033\\"},
      {"an application program command", "\033_Gi=31;OK\033\\"},
      {"a privacy message", "\033^secret\033\\"},
      {"a character set choice", "\033(B"},
      {"an SGR report far off any screen", Sgr(35, 100000, 100000)},
      {"an SGR report with too many numbers", "\033[<0;1;2;3M"},
      {"an SGR report with no numbers", "\033[<M"},
      {"a key sequence too long for any key", "\033[" + std::string(200, '1') + "~"},
  };
  for (const char* term : kAllTerms) {
    for (const auto& c : cases) {
      const DecodedInput in = DecodeTerminalInput(term, "a" + c.bytes + "b");
      EXPECT_EQ(in.keys, (Keys{"a", "b"})) << term << ": " << c.what;
      EXPECT_EQ(Held(in.mouse), "---") << term << ": " << c.what;
    }
  }
}

// Coordinates beyond the table are its nearest edge cell.
TEST_F(TerminalInput, FarReportsAreAtTheEdge) {
  const struct {
    std::string bytes;
    int row, col;
  } cases[] = {
      {Sgr(35, 100000, 100000), 25, 80},
      {"\033[<35;99999999999;3M", 3, 80},
      {Sgr(35, 0, 0), 1, 1},
  };
  for (const auto& c : cases) {
    const DecodedInput in = DecodeTerminalInput(kSgrTerm, c.bytes);
    EXPECT_EQ(in.mouse.row, c.row) << testing::PrintToString(c.bytes);
    EXPECT_EQ(in.mouse.col, c.col) << testing::PrintToString(c.bytes);
  }
}

// An X10 report names a cell of the window, or it cannot be right: one
// beyond the window (a number wrapped past 255, noise) moves nothing.
TEST_F(TerminalInput, X10ReportsBeyondTheWindowAreIgnored) {
  const struct {
    std::string bytes;
    MouseReport mouse;
  } cases[] = {
      {X10(0, 80, 25), {25, 80, true, false, false}},
      {X10(0, 81, 3), {13, 41, false, false, false}},
      {X10(35, 200, 3), {13, 41, false, false, false}},
      {X10(0, 10, 26), {13, 41, false, false, false}},
  };
  for (const char* term : kX10Terms) {
    for (const auto& c : cases) {
      const DecodedInput in = DecodeTerminalInput(term, c.bytes);
      EXPECT_EQ(in.mouse, c.mouse) << term << " bytes " << testing::PrintToString(c.bytes);
      EXPECT_TRUE(in.keys.empty()) << term << " bytes " << testing::PrintToString(c.bytes);
    }
  }
}

// No terminal sends an X10 report with bytes below 32: ESC [ M was a key of
// its own (st's Ctrl+Delete), which is dropped, and the bytes after it are
// read as they would be without it, neither swallowed nor held as a press.
TEST_F(TerminalInput, EscBracketMBeforeBytesBelow32IsAKey) {
  for (const char* term : kAllTerms) {
    for (const std::string& after : {std::string("\x01\x02\x03", 3), std::string("\0\0\0", 3),
                                    std::string(" \x05!", 3), std::string("\033[Ab", 4)}) {
      const DecodedInput in = DecodeTerminalInput(term, "\033[M" + after + "H");
      const DecodedInput alone = DecodeTerminalInput(term, after + "H");
      EXPECT_EQ(Held(in.mouse), "---") << term << " bytes " << testing::PrintToString(after);
      EXPECT_EQ(in.keys, alone.keys) << term << " bytes " << testing::PrintToString(after);
    }
  }
}

}  // namespace
}  // namespace console
