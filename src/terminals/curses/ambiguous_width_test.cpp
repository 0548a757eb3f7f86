// The terminal's answers to where the cursor is, told apart from the keys
// typed meanwhile, and what they say of the width of the frames and suits.

#include "terminals/curses/ambiguous_width.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace console {
namespace {

std::vector<std::pair<int, int>> Pairs(const std::vector<ProbeAnswers::Position>& positions) {
  std::vector<std::pair<int, int>> pairs;
  for (const auto& p : positions) pairs.emplace_back(p.row, p.col);
  return pairs;
}

TEST(ProbeAnswers, ReportsAreTakenAndEverythingElseIsTyped) {
  const struct {
    std::vector<std::string> chunks;
    std::vector<std::pair<int, int>> positions;
    std::string typed;
  } cases[] = {
      {{"\033[1;1R\033[1;2R\033[1;3R"}, {{1, 1}, {1, 2}, {1, 3}}, ""},
      {{"ab\033[24;79Rc"}, {{24, 79}}, "abc"},
      // A report split across reads is still a report.
      {{"\033[", "12;", "4", "0R"}, {{12, 40}}, ""},
      // Keys' own sequences reach the game whole, even between reports.
      {{"\033[A\033[3;4R\033OP"}, {{3, 4}}, "\033[A\033OP"},
      {{"\033[1;5A"}, {}, "\033[1;5A"},
      {{"\033[15~x"}, {}, "\033[15~x"},
      // An Escape typed alone, then a report.
      {{"\033\033[2;2R"}, {{2, 2}}, "\033"},
      // What is not a report whole: the player's.
      {{"\033[;5R"}, {}, "\033[;5R"},
      {{"\033[5R"}, {}, "\033[5R"},
      // A report cut short when the wait ends is left to the game, which
      // drops the sequence once its rest comes.
      {{"q\033[1;"}, {}, "q\033[1;"},
      {{"\303\251t\303\251"}, {}, "\303\251t\303\251"},
  };
  for (const auto& c : cases) {
    ProbeAnswers answers;
    std::string all;
    for (const auto& chunk : c.chunks) {
      answers.Take(chunk);
      all += chunk;
    }
    answers.End();
    SCOPED_TRACE(testing::PrintToString(all));
    EXPECT_EQ(Pairs(answers.positions), c.positions);
    EXPECT_EQ(answers.typed, c.typed);
  }
}

TEST(DrawnWide, TwoCellsBetweenReportsOnOneRow) {
  using P = ProbeAnswers::Position;
  const struct {
    std::vector<P> positions;
    bool wide;
  } cases[] = {
      {{{1, 1}, {1, 2}, {1, 3}}, false},
      {{{1, 1}, {1, 3}, {1, 5}}, true},
      {{{5, 10}, {5, 11}, {5, 13}}, true},  // the suit wide, the frame not
      {{{1, 1}, {1, 3}}, true},             // the last answer late
      {{{1, 1}}, false},
      {{}, false},
      // The end of the line: a wrap is not a width.
      {{{3, 79}, {3, 80}, {4, 2}}, false},
      {{{3, 80}, {3, 80}, {3, 80}}, false},
  };
  for (const auto& c : cases) {
    std::string shown;
    for (const P& p : c.positions) shown += std::to_string(p.row) + ";" + std::to_string(p.col) + " ";
    EXPECT_EQ(DrawnWide(c.positions), c.wide) << shown;
  }
}

}  // namespace
}  // namespace console
