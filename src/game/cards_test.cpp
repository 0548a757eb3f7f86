/*
 * Checks how a card number becomes a suit, rank and label, and how the hands are added up, printed
 * and decoded. The card fields live in the game and outlast a call, so a number that is no card
 * leaves the previous result standing, and several expectations rest on that. The totals tests lay
 * the hands first, call UpdateTotals, then read the fields or the screen cells it wrote.
 */
#include <gtest/gtest.h>

#include "test_support.h"

using namespace testing_support;

namespace {

TEST(DecodeCard, SuitsRanksAndLabels) {
  TestGame t;
  // The suits start at 1, 14, 27 and 40, so 23 is 23 - 13 = 10 of the second suit. A negative
  // start is an ace turned to count 1: -27 gives rank -1 but still reads "A".
  const struct {
    int card, suit, rank;
    const char* label;
  } cases[] = {
      {1, 1, 1, "♥A"},  {14, 2, 1, "♣A"},  {23, 2, 10, "♣10"}, {38, 3, 12, "♦Q"},
      {52, 4, 13, "♠K"}, {-27, 3, -1, "♦A"}, {45, 4, 6, "♠6"},  {11, 1, 11, "♥J"},
      {-40, 4, -1, "♠A"}, {29, 3, 3, "♦3"},
  };
  for (const auto& c : cases) {
    t.game.DecodeCard(c.card);
    EXPECT_EQ(t.game.CardSuit, c.suit) << c.card;
    EXPECT_EQ(t.game.CardRank, c.rank) << c.card;
    EXPECT_EQ(console::ToUtf8(t.game.CardText), c.label) << c.card;
  }
}

TEST(DecodeCard, NoCardKeepsThePreviousResult) {
  TestGame t;
  t.game.DecodeCard(45);
  // 0 matches no branch of DecodeCard, so rank 6, from 45 - 39, must survive.
  t.game.DecodeCard(0);
  EXPECT_EQ(t.game.CardSuit, 4);
  EXPECT_EQ(t.game.CardRank, 6);
  EXPECT_EQ(console::ToUtf8(t.game.CardText), "♠6");
}

TEST(UpdateTotals, TheAceRule) {
  // Ace, 5 and king first sum to 11 + 5 + 10 = 26; the ace is marked and the next pass gives 16.
  // Two aces and two kings give 32, then 1 + 11 + 20 = 32 again, and 22 on the third pass, where
  // no ace is left to turn.
  const struct {
    std::initializer_list<int> cards;
    int total;
  } cases[] = {
      {{Hearts(1), Spades(13)}, 21},
      {{Hearts(1), Clubs(5), Spades(13)}, 16},
      {{Hearts(1), Diamonds(1)}, 12},
      {{Hearts(1), Diamonds(1), Clubs(9)}, 21},
      {{Hearts(1), Diamonds(1), Clubs(13), Spades(13)}, 22},
      {{Spades(13), Hearts(12), Clubs(1), Diamonds(5)}, 26},
      {{Hearts(1), Clubs(1), Diamonds(1), Spades(1)}, 14},
      {{Clubs(10), Diamonds(7)}, 17},
  };
  for (const auto& c : cases) {
    TestGame t;
    TestGame::SetHand(t.game.Hand1Cards, t.game.Hand1CardCount, c.cards);
    // Aces are marked by negating them in the hand itself, so this copy shows whether the signs
    // were put back.
    const game::CardArray before = t.game.Hand1Cards;
    t.game.UpdateTotals();
    EXPECT_EQ(t.game.Hand1Total, c.total);
    EXPECT_EQ(t.game.Hand1Cards, before) << "no ace stays marked";
  }
}

TEST(UpdateTotals, TheHoleCardStaysHidden) {
  TestGame t;
  TestGame::SetHand(t.game.DealerCards, t.game.DealerCardCount, {Spades(13), Hearts(1)});
  // While hidden, only position 2 counts: the ace alone is 11, and the king joins it later for 21.
  t.game.HoleCardShown = false;
  t.game.UpdateTotals();
  EXPECT_EQ(t.game.DealerTotal, 11);
  t.game.HoleCardShown = true;
  t.game.UpdateTotals();
  EXPECT_EQ(t.game.DealerTotal, 21);
}

// What the player's turn reads after the totals: the card decoded last, in
// dealer, Hand 1, Hand 2 order, on the last pass of the ace rule.
TEST(UpdateTotals, LeavesTheLastCountedCardDecoded) {
  // A 0 repeats the rank before it in the sum but must not replace the decoded card. When Hand 1
  // holds only a 0, the dealer's face-up 9 is decoded instead.
  const struct {
    std::initializer_list<int> dealer;
    bool holeShown;
    std::initializer_list<int> hand1, hand2;
    int suit, rank;
    const char* label;
  } cases[] = {
      {{Spades(13), Hearts(9)}, false, {}, {}, 1, 9, "♥9"},
      {{Spades(13), Hearts(9)}, true, {}, {}, 1, 9, "♥9"},
      {{Spades(13), Hearts(9)}, false, {Clubs(4), Diamonds(12)}, {}, 3, 12, "♦Q"},
      {{Spades(13), Hearts(9)}, true, {Clubs(4)}, {Spades(1), Clubs(7)}, 2, 7, "♣7"},
      {{Spades(2)}, true, {Hearts(1), Clubs(5), Spades(13)}, {}, 4, 13, "♠K"},
      {{Spades(2)}, true, {Clubs(9), Hearts(1)}, {}, 1, 1, "♥A"},
      {{Spades(2)}, true, {Clubs(9), Hearts(3), 0}, {}, 1, 3, "♥3"},
      {{Spades(2)}, true, {Clubs(9)}, {Diamonds(6), 0, 0}, 3, 6, "♦6"},
      {{Spades(13), Hearts(9)}, false, {0}, {}, 1, 9, "♥9"},
      {{Spades(13), Hearts(9)}, false, {Clubs(4), 0}, {}, 2, 4, "♣4"},
  };
  for (const auto& c : cases) {
    TestGame t;
    auto& g = t.game;
    TestGame::SetHand(g.DealerCards, g.DealerCardCount, c.dealer);
    TestGame::SetHand(g.Hand1Cards, g.Hand1CardCount, c.hand1);
    TestGame::SetHand(g.Hand2Cards, g.Hand2CardCount, c.hand2);
    g.HoleCardShown = c.holeShown;
    g.UpdateTotals();
    EXPECT_EQ(g.CardSuit, c.suit) << c.label;
    EXPECT_EQ(g.CardRank, c.rank) << c.label;
    EXPECT_EQ(console::ToUtf8(g.CardText), c.label);
  }
}

TEST(UpdateTotals, PrintsTotalsAndCountersWhiteOnGreen) {
  TestGame t;
  auto& g = t.game;
  TestGame::SetHand(g.DealerCards, g.DealerCardCount, {Spades(2), Hearts(9)});
  TestGame::SetHand(g.Hand1Cards, g.Hand1CardCount, {Spades(1), Hearts(13)});
  g.UpdateTotals();
  EXPECT_EQ(t.Text(1, 42, 4), " 9  ");
  EXPECT_EQ(t.Text(10, 42, 4), " 21 ");
  EXPECT_TRUE(t.Colors(10, 42, 4, 15, 2));
  EXPECT_EQ(t.Text(14, 42, 4), "    ") << "no Hand 2, nothing on row 14";
  EXPECT_EQ(g.Hand2Total, 0);
  EXPECT_EQ(t.Text(7, 10, 4), "    ") << "no counters before the first shuffle";
  // One nonzero counter is enough to make both print.
  g.DeckCount = 47;
  g.BurnCount = 1;
  g.UpdateTotals();
  EXPECT_EQ(t.Text(7, 10, 4), " 47 ");
  EXPECT_EQ(t.Text(7, 24, 3), " 1 ");
  EXPECT_EQ(t.console.Foreground(), 15);
  EXPECT_EQ(t.console.Background(), 2);
}

}  // namespace
