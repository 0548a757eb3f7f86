/*
 * Drives the option parser with the argument array a shell would hand over and compares what comes
 * back, then checks the printing of answers on real streams. The parsing tests all go through one
 * helper that builds that array, and the larger ones loop over a table whose rows are traced by
 * their joined arguments, so a failure names its row. Error texts are compared whole, so a message
 * reworded in the parser must be reworded here too. The printing test needs a system that has
 * /dev/full.
 */
#include "command_line.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

CommandLine Parse(std::vector<std::string> args) {
  // The parser starts at index 1, so without a program name in front the first argument under test
  // would be skipped.
  args.insert(args.begin(), "blackjack");
  std::vector<char*> argv;
  // These pointers reach into the strings of args, so args must not grow or change from here until
  // the parser returns.
  for (auto& arg : args) argv.push_back(arg.data());
  // The closing null is left out of the count, which is why argc comes from args and not from
  // argv.
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(args.size()), argv.data());
}

using Action = CommandLine::Action;

std::string Joined(const std::vector<std::string>& args) {
  std::string text;
  for (const auto& arg : args) text += (text.empty() ? "" : " ") + arg;
  return text;
}

TEST(CommandLine, NoArgumentsPlaysWithTheMouseUnicodeAndARandomShoe) {
  const CommandLine line = Parse({});
  EXPECT_EQ(line.action, Action::kPlay);
  EXPECT_FALSE(line.ascii);
  EXPECT_FALSE(line.noMouse);
  EXPECT_FALSE(line.terminalPalette);
  EXPECT_FALSE(line.seed.has_value());
}

TEST(CommandLine, ThePaletteIsThePcsOrTheTerminals) {
  // The last row gives the option twice: terminal sets the flag and the later pc clears it again.
  const struct {
    std::vector<std::string> args;
    bool terminalPalette;
  } cases[] = {
      {{"--palette=terminal"}, true}, {{"--palette", "terminal"}, true}, {{"--pal=terminal"}, true},
      {{"--palette=pc"}, false},      {{"--palette", "pc"}, false},      {{"--palette=terminal", "--palette=pc"}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const CommandLine line = Parse(c.args);
    // A fatal check ends the whole test at the first refused row, so the rows after it do not run.
    ASSERT_EQ(line.action, Action::kPlay) << line.error;
    EXPECT_EQ(line.terminalPalette, c.terminalPalette);
  }
}

TEST(CommandLine, OptionsForPlay) {
  const CommandLine line = Parse({"--ascii", "--no-mouse", "--seed", "42"});
  EXPECT_EQ(line.action, Action::kPlay);
  EXPECT_TRUE(line.ascii);
  EXPECT_TRUE(line.noMouse);
  ASSERT_TRUE(line.seed.has_value());
  EXPECT_EQ(*line.seed, 42.0);
}

// The seed is the shoe's seed itself, the number the page takes from ?seed=N.
TEST(CommandLine, TheNumberGivenIsTheSeed) {
  // The largest seed here has 15 digits and stays below 2^53, so a double holds it exactly and
  // plain equality is enough.
  const struct {
    std::vector<std::string> args;
    double seed;
  } cases[] = {
      {{"--seed", "0"}, 0.0},
      {{"--seed=7"}, 7.0},
      {{"--seed", "007"}, 7.0},
      {{"--seed", "999999999999999"}, 999999999999999.0},
      {{"--seed", "1", "--seed", "2"}, 2.0},
      // A long option may be shortened, as getopt_long allows everywhere.
      {{"--se", "5"}, 5.0},
      {{"--s=6", "--asc"}, 6.0},
      {{"--seed", "3", "--"}, 3.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const CommandLine line = Parse(c.args);
    ASSERT_EQ(line.action, Action::kPlay) << line.error;
    ASSERT_TRUE(line.seed.has_value());
    EXPECT_EQ(*line.seed, c.seed);
  }
}

TEST(CommandLine, RefusedArgumentsAreUsageErrorsThatSayWhy) {
  const std::string notASeed = "the seed must be a whole number of up to 15 digits, not ";
  // A value is taken whatever it starts with, so -5 is refused as a seed and not as an option. A
  // shortened name is quoted as typed: --se, not --seed.
  const struct {
    std::vector<std::string> args;
    std::string error;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"-x"}, "unknown option -x"},
      {{"--ascii=yes"}, "unknown option --ascii=yes"},
      {{"--seed"}, "option --seed needs a value"},
      {{"--seed", "abc"}, notASeed + "\"abc\""},
      {{"--seed", "12abc"}, notASeed + "\"12abc\""},
      {{"--seed", "-5"}, notASeed + "\"-5\""},
      {{"--seed", "1.5"}, notASeed + "\"1.5\""},
      {{"--seed", ""}, notASeed + "\"\""},
      {{"--seed", "1234567890123456"}, notASeed + "\"1234567890123456\""},
      {{"--seed="}, notASeed + "\"\""},
      {{"--se"}, "option --se needs a value"},
      {{"--no-mouse=1"}, "unknown option --no-mouse=1"},
      {{"--palette"}, "option --palette needs a value"},
      {{"--palette=vga"}, "the palette is pc or terminal, not \"vga\""},
      {{"--palette="}, "the palette is pc or terminal, not \"\""},
      {{"--palette", "PC"}, "the palette is pc or terminal, not \"PC\""},
      {{"--asciix"}, "unknown option --asciix"},
      {{"--=1"}, "unknown option --=1"},
      {{"-ax"}, "unknown option -a"},
      {{"-"}, "unexpected argument \"-\""},
      {{"cards"}, "unexpected argument \"cards\""},
      // Options end at the first operand or after "--".
      {{"cards", "--ascii"}, "unexpected argument \"cards\""},
      {{"--", "--ascii"}, "unexpected argument \"--ascii\""},
      // Options are taken in order: help does not hide a later mistake.
      {{"--help", "--bogus"}, "unknown option --bogus"},
      // What the user typed comes back with its control bytes made visible.
      {{"--\033[31m"}, "unknown option --\\033[31m"},
      {{"-\033"}, "unknown option -\\033"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Joined(c.args));
    const CommandLine line = Parse(c.args);
    EXPECT_EQ(line.action, Action::kUsageError);
    EXPECT_EQ(line.error, c.error);
  }
}

TEST(CommandLine, HelpAndVersion) {
  EXPECT_EQ(Parse({"--help"}).action, Action::kHelp);
  EXPECT_EQ(Parse({"--version"}).action, Action::kVersion);
  EXPECT_EQ(Parse({"--ascii", "--help"}).action, Action::kHelp);
}

// What a stream holds once written and rewound.
std::string Contents(std::FILE* file) {
  // Rewinding also flushes what was written, which C requires before a stream turns from writing
  // to reading.
  std::rewind(file);
  std::string text;
  // An int keeps EOF apart from a byte of 0xFF.
  for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
  return text;
}

TEST(CommandLine, AnswerWrittenWholeOrReportedAsAWriteError) {
  std::FILE* errors = std::tmpfile();
  std::FILE* out = std::tmpfile();
  ASSERT_TRUE(errors && out);
  EXPECT_EQ(PrintAnswer("blackjack 1\n", out, errors), 0);
  EXPECT_EQ(Contents(out), "blackjack 1\n");
  EXPECT_EQ(Contents(errors), "");
  std::fclose(out);

  // This device opens normally but refuses every write with ENOSPC. The errors stream is still
  // empty and was read to its end, so it may be written again and will hold this message alone.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_TRUE(full);
  EXPECT_EQ(PrintAnswer(kHelp, full, errors), 1);
  EXPECT_EQ(Contents(errors), "blackjack: write error: No space left on device\n");
  std::fclose(full);
  std::fclose(errors);
}

TEST(CommandLine, EachRunParsesAfresh) {
  // A refusal comes first, so an error or action kept between calls would show in the two runs
  // after it.
  EXPECT_EQ(Parse({"--bogus"}).action, Action::kUsageError);
  EXPECT_EQ(Parse({"--ascii"}).action, Action::kPlay);
  EXPECT_EQ(Parse({"--no-mouse"}).action, Action::kPlay);
}

}  // namespace
