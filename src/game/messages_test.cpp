#include "game/messages.h"

#include <gtest/gtest.h>

#include <vector>

#include "table/screen_map.h"
#include "test_support.h"

using namespace testing_support;

namespace {

struct Place {
  int row, col, bg;
};

// What one prompt leaves: its row's cells, the print position and colour.
struct Drawn {
  std::vector<console::Cell> row;
  int cursorRow, cursorCol, fg, bg;
  bool operator==(const Drawn&) const = default;
};

Drawn PromptOn(TestGame& t, std::string_view text, Place at) {
  t.console.SetColor(table::kGreen, table::kGreen);
  t.console.BlankRows(at.row, at.row);
  t.console.SetColor(table::kWhite, at.bg);
  t.console.MoveCursor(at.row, at.col);
  game::PrintPrompt(t.game, text);
  Drawn d{{}, t.console.Row(), t.console.Col(), t.console.Foreground(), t.console.Background()};
  for (int c = 1; c <= console::kCols; ++c) d.row.push_back(t.Cell(at.row, c));
  return d;
}

// Prompts come back deal after deal and are drawn from what the first one
// left: whatever came in between, each must show as a fresh game shows it.
TEST(PrintPrompt, APromptShownAgainIsAsTheFirstShowedIt) {
  const struct {
    std::string_view text;
    Place at;
  } cases[] = {
      {"[B]et, [N]ew deal, [ENTER]=same bet, [Q]uit", {19, 2, table::kGreen}},
      {"[B]et, [N]ew deal, [ENTER]=same bet, [Q]uit", {20, 2, table::kGreen}},  // another row
      {"[B]et, [N]ew deal, [ENTER]=same bet, [Q]uit", {19, 5, table::kGreen}},  // another column
      {"[B]et, [N]ew deal, [ENTER]=same bet, [Q]uit", {19, 2, table::kBlue}},   // another cloth
      {"[B]et, [N]ew deal, [ENTER]=same bet, [Q]ui", {19, 2, table::kGreen}},   // one letter less
      {"Player: [H]it, [S]tand, [D]ouble down, and the rest of a long line that runs past the frame",
       {21, 40, table::kGreen}},                                                // cut at the frame
      {"no brackets at all", {22, 2, table::kGreen}},
      {"[unclosed", {23, 2, table::kGreen}},
  };
  // Each prompt twice running, then all of them again: more of them than
  // are kept at a time.
  TestGame kept;
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : cases) {
      TestGame fresh;
      const Drawn expected = PromptOn(fresh, c.text, c.at);
      for (int time = 0; time < 2; ++time)
        EXPECT_EQ(PromptOn(kept, c.text, c.at), expected)
            << "round " << round << ": " << c.text << " at " << c.at.row << "," << c.at.col;
    }
  }
}

}  // namespace
