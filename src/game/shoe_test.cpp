#include <gtest/gtest.h>

#include <set>

#include "table/screen_map.h"
#include "test_support.h"

using namespace testing_support;
using namespace table;

namespace {

TEST(OpeningDeal, TopAndThirdToHand1SecondAndFourthToTheDealer) {
  TestGame t;
  t.game.DrawTable();
  t.StackShoe({Clubs(9), Spades(13), Hearts(7), Diamonds(1), Clubs(4), Clubs(5)});
  t.game.OpeningDeal();
  EXPECT_EQ(t.game.Hand1CardCount, 2);
  EXPECT_EQ(t.game.Hand1Cards[1], Clubs(9));
  EXPECT_EQ(t.game.Hand1Cards[2], Hearts(7));
  EXPECT_EQ(t.game.DealerCardCount, 2);
  EXPECT_EQ(t.game.DealerCards[1], Spades(13));
  EXPECT_EQ(t.game.DealerCards[2], Diamonds(1));
  EXPECT_EQ(t.game.DeckCount, 2);
  EXPECT_EQ(t.game.Deck[3], 0);
  EXPECT_FALSE(t.game.HoleCardShown);
  // The hole card is a back; the count shows the face-up ace alone.
  EXPECT_EQ(t.Text(2, 2, 5), " ::: ");
  EXPECT_TRUE(t.Colors(2, 2, 5, kWhite, kRed));
  EXPECT_EQ(t.Text(2, 8, 5), "♦A███");
  EXPECT_EQ(t.game.DealerTotal, 11);
  EXPECT_EQ(t.Text(1, 42, 4), " 11 ");
  EXPECT_EQ(t.game.Hand1Total, 16);
  EXPECT_EQ(t.Text(10, 42, 4), " 16 ");
  EXPECT_EQ(t.Text(7, 6, 8), "Deck 2  ");
  EXPECT_EQ(t.Text(7, 30, 16), std::string(16, ' ')) << "\"Dealing cards...\" is gone";
}

TEST(OpeningDeal, EmptiesThePreviousHands) {
  TestGame t;
  TestGame::SetHand(t.game.Hand2Cards, t.game.Hand2CardCount, {Hearts(3), Hearts(4)});
  t.game.SplitFlag = true;
  t.game.PairFlag = true;
  t.StackShoe({Clubs(2), Clubs(3), Clubs(4), Clubs(5)});
  t.game.OpeningDeal();
  EXPECT_EQ(t.game.Hand2CardCount, 0);
  EXPECT_EQ(t.game.Hand2Total, 0);
  EXPECT_FALSE(t.game.SplitFlag);
  EXPECT_FALSE(t.game.PairFlag);
}

TEST(DealCard, GoesToTheNamedHandAndPauses) {
  TestGame t;
  t.StackShoe({Diamonds(6), Clubs(2)});
  TestGame::SetHand(t.game.Hand1Cards, t.game.Hand1CardCount, {Hearts(8)});
  TestGame::SetHand(t.game.Hand2Cards, t.game.Hand2CardCount, {Spades(8)});
  const double before = t.vt.Now();
  t.game.DealTarget = 2;
  t.game.DealCard();
  EXPECT_EQ(t.game.Hand2CardCount, 2);
  EXPECT_EQ(t.game.Hand2Cards[2], Diamonds(6));
  EXPECT_EQ(t.game.Hand1CardCount, 1);
  EXPECT_EQ(t.game.Hand1Cards[2], 0);
  EXPECT_EQ(t.game.DeckCount, 1);
  EXPECT_EQ(t.game.Hand2Total, 14);
  EXPECT_EQ(t.Text(15, 8, 5), "♦6███");
  EXPECT_EQ(t.Text(7, 10, 3), " 1 ");
  EXPECT_EQ(t.vt.Now() - before, 1.0) << "the pause of one second";
}

TEST(DealCard, ATargetOutsideTheHandsDoesNothing) {
  TestGame t;
  t.StackShoe({Diamonds(6), Clubs(2)});
  const auto screenBefore = t.console.GetScreen().Changes();
  const double before = t.vt.Now();
  t.game.DealTarget = 3;
  t.game.DealCard();
  EXPECT_EQ(t.game.DeckCount, 2);
  EXPECT_EQ(t.game.DealerCardCount + t.game.Hand1CardCount + t.game.Hand2CardCount, 0);
  EXPECT_EQ(t.vt.Now(), before) << "no pause";
  EXPECT_EQ(t.console.GetScreen().Changes(), screenBefore);
}

}  // namespace
