#pragma once
// A deal laid out on the table as the opening deal leaves it, and ways to
// watch the message line while a phase plays.

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "table/screen_map.h"
#include "test_support.h"

namespace testing_support {

using Cards = std::initializer_list<int>;

// The dealer's cards (the hole card first, face down), Hand 1, Hand 2 (a
// split when it holds cards) and the shoe (top card first), drawn on a
// fresh table with the shoe pile and its counters; the burn pile holds the
// rest of the 52 cards. The same bet on each hand.
inline void Lay(TestGame& t, Cards dealer, Cards hand1, Cards shoe = {}, Cards hand2 = {}, float bet = 10) {
  game::Game& g = t.game;
  TestGame::SetHand(g.DealerCards, g.DealerCardCount, dealer);
  TestGame::SetHand(g.Hand1Cards, g.Hand1CardCount, hand1);
  TestGame::SetHand(g.Hand2Cards, g.Hand2CardCount, hand2);
  t.StackShoe(shoe);
  g.BurnPile.fill(0);
  g.BurnCount = 0;
  g.BurnCount = 52 - t.CardsInPlay();  // the cards neither in the shoe nor on the table
  g.Bet = g.LastBet = bet;
  g.SplitFlag = g.Hand2CardCount > 0;
  g.Hand2Bet = g.SplitFlag ? g.Bet : 0;
  g.HoleCardShown = false;

  g.DrawTable();
  t.console.SetColor(table::kGreen, table::kGreen);
  for (int row = table::kShoeTopRow; row <= table::kShoeTopRow + 2; ++row) g.PrintAt(row, 1, g.BlankLine);
  t.console.SetColor(table::kWhite, g.CardBackColor);
  for (int row = table::kShoeTopRow; row <= table::kShoeTopRow + 2; ++row)
    g.PrintAt(row, table::kShoePileCol, g.BackPattern);
  t.console.SetColor(table::kWhite, table::kGreen);
  g.PrintAt(table::kShoeRow, table::kDeckLabelCol, "Deck");
  g.PrintAt(table::kShoeRow, table::kBurnLabelCol, "Burn");
  for (auto [target, count] : {std::pair{0, &g.DealerCardCount}, std::pair{1, &g.Hand1CardCount},
                               std::pair{2, &g.Hand2CardCount}}) {
    const int cards = *count;
    g.DealTarget = target;
    for (*count = 1; *count <= cards; ++*count) g.DrawCard();
    *count = cards;
  }
  g.UpdateTotals();
}

// `length` cells of a row of a screen kept from earlier, as UTF-8.
inline std::string TextOf(const console::Screen& screen, int row, int col, int length) {
  std::string cp;
  for (int c = col; c < col + length && c <= console::kCols; ++c) cp += static_cast<char>(screen.At(row, c).ch);
  return console::ToUtf8(cp);
}

// A row of the screen (by default the inside of the message area) without
// its trailing blanks.
inline std::string Line(const console::Screen& screen, int row, int col = 2, int length = 78) {
  std::string text = TextOf(screen, row, col, length);
  return text.substr(0, text.find_last_not_of(' ') + 1);
}
inline std::string Line(const TestGame& t, int row, int col = 2, int length = 78) {
  return Line(t.console.GetScreen(), row, col, length);
}

// The screen half a second after each of the coming seconds of the game's
// clock, while the phase waits or pauses: with a pause of one second, one
// look per message.
struct Looks {
  std::vector<console::Screen> screens;
  std::vector<std::string> messages;  // the message line (row 21) of each
};
inline std::shared_ptr<Looks> WatchScreen(TestGame& t, int looks) {
  auto seen = std::make_shared<Looks>();
  for (int i = 0; i < looks; ++i) {
    t.vt.At(
        [&t, seen] {
          seen->screens.push_back(t.console.GetScreen());
          seen->messages.push_back(Line(t, table::kMessageLine));
        },
        i == 0 ? 0.5 : 1.0);
  }
  return seen;
}

// Where two screens differ first, or "" when they are the same.
inline std::string FirstDifference(const console::Screen& a, const console::Screen& b) {
  for (int row = 1; row <= console::kRows; ++row)
    for (int col = 1; col <= console::kCols; ++col)
      if (!(a.At(row, col) == b.At(row, col)))
        return "row " + std::to_string(row) + " col " + std::to_string(col) + ": \"" + a.RowText(row) +
               "\" against \"" + b.RowText(row) + "\"";
  return "";
}

}  // namespace testing_support
