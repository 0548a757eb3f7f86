#include "command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

CommandLine Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "blackjack");
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(args.size()), argv.data());
}

using Action = CommandLine::Action;

TEST(CommandLine, NoArgumentsPlaysWithTheMouseUnicodeAndARandomShoe) {
  const CommandLine line = Parse({});
  EXPECT_EQ(line.action, Action::kPlay);
  EXPECT_FALSE(line.ascii);
  EXPECT_FALSE(line.noMouse);
  EXPECT_FALSE(line.seed.has_value());
}

TEST(CommandLine, OptionsForPlay) {
  const CommandLine line = Parse({"--ascii", "--no-mouse", "--seed", "42"});
  EXPECT_EQ(line.action, Action::kPlay);
  EXPECT_TRUE(line.ascii);
  EXPECT_TRUE(line.noMouse);
  ASSERT_TRUE(line.seed.has_value());
  EXPECT_EQ(*line.seed, 42.0);
}

struct SeedCase {
  std::vector<std::string> args;
  double seed;
};

class SeedCases : public testing::TestWithParam<SeedCase> {};

// The seed is the shoe's seed itself, the number the page takes from ?seed=N.
TEST_P(SeedCases, TheNumberGivenIsTheSeed) {
  const CommandLine line = Parse(GetParam().args);
  ASSERT_EQ(line.action, Action::kPlay) << line.error;
  ASSERT_TRUE(line.seed.has_value());
  EXPECT_EQ(*line.seed, GetParam().seed);
}

INSTANTIATE_TEST_SUITE_P(CommandLine, SeedCases,
                         testing::Values(SeedCase{{"--seed", "0"}, 0.0}, SeedCase{{"--seed=7"}, 7.0},
                                         SeedCase{{"--seed", "007"}, 7.0},
                                         SeedCase{{"--seed", "999999999999999"}, 999999999999999.0},
                                         SeedCase{{"--seed", "1", "--seed", "2"}, 2.0}));

struct RefusedCase {
  std::vector<std::string> args;
  std::string error;
};

class RefusedCases : public testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedCases, AreUsageErrorsThatSayWhy) {
  const CommandLine line = Parse(GetParam().args);
  EXPECT_EQ(line.action, Action::kUsageError);
  EXPECT_EQ(line.error, GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    CommandLine, RefusedCases,
    testing::Values(
        RefusedCase{{"--bogus"}, "unknown option --bogus"},
        RefusedCase{{"-x"}, "unknown option -x"},
        RefusedCase{{"--ascii=yes"}, "unknown option --ascii=yes"},
        RefusedCase{{"--seed"}, "option --seed needs a value"},
        RefusedCase{{"--seed", "abc"}, "the seed must be a whole number of up to 15 digits, not \"abc\""},
        RefusedCase{{"--seed", "12abc"}, "the seed must be a whole number of up to 15 digits, not \"12abc\""},
        RefusedCase{{"--seed", "-5"}, "the seed must be a whole number of up to 15 digits, not \"-5\""},
        RefusedCase{{"--seed", "1.5"}, "the seed must be a whole number of up to 15 digits, not \"1.5\""},
        RefusedCase{{"--seed", ""}, "the seed must be a whole number of up to 15 digits, not \"\""},
        RefusedCase{{"--seed", "1234567890123456"},
                    "the seed must be a whole number of up to 15 digits, not \"1234567890123456\""},
        RefusedCase{{"cards"}, "unexpected argument \"cards\""},
        // What the user typed comes back with its control bytes made visible.
        RefusedCase{{"--\033[31m"}, "unknown option --\\033[31m"}));

TEST(CommandLine, HelpAndVersion) {
  EXPECT_EQ(Parse({"--help"}).action, Action::kHelp);
  EXPECT_EQ(Parse({"--version"}).action, Action::kVersion);
  EXPECT_EQ(Parse({"--ascii", "--help"}).action, Action::kHelp);
}

TEST(CommandLine, EachRunParsesAfresh) {
  EXPECT_EQ(Parse({"--bogus"}).action, Action::kUsageError);
  EXPECT_EQ(Parse({"--ascii"}).action, Action::kPlay);
  EXPECT_EQ(Parse({"--no-mouse"}).action, Action::kPlay);
}

}  // namespace
