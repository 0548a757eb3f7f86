// The message of a window too small for the table, at every size down to one
// row: the size the game needs and the way out always whole, and nothing
// written over anything else.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "terminals/size_message.h"

namespace console {
namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += (all.empty() ? "" : " ") + line;
  return all;
}

// True when `word` stands alone in `text`, between spaces or punctuation.
bool HasWord(const std::string& text, const std::string& word) {
  std::string token;
  for (const char c : text + " ") {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      token += c;
    } else if (token == word) {
      return true;
    } else {
      token.clear();
    }
  }
  return false;
}

TEST(SizeMessage, KeepsTheNeededSizeAndTheWayOutAtEverySize) {
  for (int rows = 1; rows <= 24; ++rows) {
    for (int cols = 7; cols <= 300; ++cols) {
      const std::vector<std::string> lines = SizeMessageLines(cols, rows);
      SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows) + ": " + Joined(lines));
      ASSERT_FALSE(lines.empty());
      EXPECT_LE(static_cast<int>(lines.size()), rows);
      for (const std::string& line : lines) EXPECT_LE(static_cast<int>(line.size()), cols);
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(),
                              [](const std::string& line) { return line.find("80x25") != std::string::npos; }));
      EXPECT_TRUE(HasWord(Joined(lines), "Q"));
    }
  }
}

// What a player reads at a few sizes: whole sentences where there is room,
// the window's own size where it fits, the fewest words at the last.
TEST(SizeMessage, SaysAsMuchAsTheWindowHolds) {
  const struct {
    int cols, rows;
    std::vector<std::string> lines;
  } kCases[] = {
      {60, 20,
       {"Blackjack needs a terminal of at least 80x25.", "This one is 60x20: please make it larger.",
        "Press Q to leave the game."}},
      {40, 10,
       {"Blackjack needs a terminal of at least", "80x25.", "This one is 40x10: please make it", "larger.",
        "Press Q to leave the game."}},
      {200, 2,
       {"Blackjack needs a terminal of at least 80x25. This one is 200x2: please make it larger. Press Q to leave the "
        "game."}},
      {30, 3, {"Blackjack needs 80x25.", "This one is 30x3.", "Press Q to leave."}},
      {21, 1, {"Needs 80x25. Q quits."}},
      {12, 2, {"Needs 80x25.", "Q quits."}},
      {13, 1, {"80x25 Q quits"}},
      {7, 1, {"80x25 Q"}},
      {5, 1, {"80x25"}},
      {3, 1, {"80x"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.cols) + "x" + std::to_string(c.rows));
    EXPECT_EQ(SizeMessageLines(c.cols, c.rows), c.lines);
  }
}

}  // namespace
}  // namespace console
