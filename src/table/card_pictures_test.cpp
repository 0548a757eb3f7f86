/*
 * Puts cards into a hand of a TestGame, draws the newest one and reads the text and colours back
 * from the screen cells. Draw goes through DrawCard, which picks the hand by DealTarget and turns
 * the dealer's first card face down. Other tests call DrawCardFace or DrawCardTravel directly, and
 * these need DecodeCard first. A frame hook catches the stages of the travel that the finished
 * screen no longer shows.
 */
#include <gtest/gtest.h>

#include "table/screen_map.h"
#include "test_support.h"

using namespace testing_support;
using namespace table;

namespace {

// Draws the newest card of a hand the way the deal does.
void Draw(TestGame& t, int target, std::initializer_list<int> cards) {
  auto& g = t.game;
  // Any target but 1 or 2 means the dealer, the same fallback that DrawCard uses.
  game::CardArray& hand = target == 1 ? g.Hand1Cards : target == 2 ? g.Hand2Cards : g.DealerCards;
  int& count = target == 1 ? g.Hand1CardCount : target == 2 ? g.Hand2CardCount : g.DealerCardCount;
  TestGame::SetHand(hand, count, cards);
  g.DealTarget = target;
  g.DrawCard();
}

TEST(DrawCard, FaceLabelsInTheSuitColourOnLightGrey) {
  const struct {
    int card;
    const char* label;
    int fg;
  } cases[] = {
      {Hearts(1), "♥A", kRed},
      {Clubs(7), "♣7", kBlack},
      {Diamonds(12), "♦Q", kRed},
      {Spades(13), "♠K", kBlack},
  };
  for (const auto& c : cases) {
    TestGame t;
    Draw(t, 1, {c.card});
    EXPECT_EQ(t.Text(11, 2, 5), std::string(c.label) + "███") << c.label;
    EXPECT_EQ(t.Text(12, 2, 5), "█████");
    EXPECT_EQ(t.Text(13, 2, 5), std::string("███") + c.label);
    EXPECT_TRUE(t.Colors(11, 2, 2, c.fg, kLightGrey)) << c.label;
    // A two-character label starts three columns in, at 2 + 3 = 5, and so ends in the card's last
    // column, 6.
    EXPECT_TRUE(t.Colors(13, 5, 2, c.fg, kLightGrey)) << c.label;
    EXPECT_TRUE(t.Colors(11, 4, 3, kLightGrey, kGreen));
    EXPECT_TRUE(t.Colors(12, 2, 5, kLightGrey, kGreen));
    EXPECT_TRUE(t.Colors(13, 2, 3, kLightGrey, kGreen));
  }
}

TEST(DrawCard, ATensLabelsAreThreeCharactersWide) {
  TestGame t;
  Draw(t, 1, {Diamonds(10)});
  EXPECT_EQ(t.Text(11, 2, 5), "♦10██");
  EXPECT_EQ(t.Text(13, 2, 5), "██♦10");
  // The wider label starts one column earlier, at 2 + 2 = 4, and still ends in column 6.
  EXPECT_TRUE(t.Colors(13, 4, 3, kRed, kLightGrey));
}

TEST(DrawCard, TheHoleCardLiesFaceDownInTheBackColour) {
  TestGame t;
  t.game.CardBackColor = kBlue;
  Draw(t, 0, {Spades(1)});
  for (int row = 2; row <= 4; ++row) {
    EXPECT_EQ(t.Text(row, 2, 5), " ::: ");
    EXPECT_TRUE(t.Colors(row, 2, 5, kWhite, kBlue));
  }
  // Only the newest card is drawn, here at column 8, so the cells of the first card are still
  // those of the earlier draw.
  Draw(t, 0, {Spades(1), Hearts(5)});
  EXPECT_EQ(t.Text(2, 8, 5), "♥5███");
  EXPECT_EQ(t.Text(2, 2, 5), " ::: ") << "the hole card stays hidden";
}

TEST(DrawCard, SlotsOfEachHand) {
  const struct {
    // Target 7 belongs to no hand and must land in the dealer's row.
    int target, top;
  } hands[] = {{0, 2}, {1, 11}, {2, 15}, {7, 2}};
  for (const auto& h : hands) {
    TestGame t;
    // Starts at two because the dealer's first card would be drawn face down and show no label.
    for (int n = 2; n <= 6; ++n) {
      // Six cards, the newest drawn each time: 2, 8, 14, 20, 26, 32.
      std::vector<int> cards(n, Clubs(3));
      auto& g = t.game;
      game::CardArray& hand = h.target == 1 ? g.Hand1Cards : h.target == 2 ? g.Hand2Cards : g.DealerCards;
      int& count = h.target == 1 ? g.Hand1CardCount : h.target == 2 ? g.Hand2CardCount : g.DealerCardCount;
      hand.fill(0);
      // Hands count from slot 1: DrawCard reads the newest card at index count.
      for (int i = 0; i < n; ++i) hand[i + 1] = cards[i];
      count = n;
      g.DealTarget = h.target;
      g.DrawCard();
      // Cards are six columns apart: the second starts at 12 - 4 = 8, the sixth at 36 - 4 = 32.
      const int col = 6 * n - 4;
      EXPECT_EQ(t.Text(h.top, col, 5), "♣3███") << h.target << " card " << n;
      EXPECT_EQ(t.Text(h.top + 2, col, 5), "███♣3") << h.target << " card " << n;
    }
  }
}

TEST(DrawCard, TravelsFromThePileAndLeavesItInTheBackColour) {
  const struct {
    int target, top;
    // The dealer's card grows upward from row 4 and a player's downward from row 11, so the order
    // of rows differs by hand.
    int leadRow[3];     // the card's newest row in each frame
    const char* atRest;  // the same cells once the card lies in place
  } hands[] = {{0, 2, {4, 3, 2}, "\xDB\xDB\x03"}, {1, 11, {11, 12, 13}, "\x03\xDB\xDB"}};
  for (const auto& h : hands) {
    TestGame t;
    std::vector<std::string> leading;
    t.vt.onFrame = [&](const console::Screen& s, console::Pace pace) {
      EXPECT_EQ(pace, console::Pace::kCardTravel);
      std::string cells;
      // Column 8 is the first column of the second card, where the travelling label starts. The
      // bottom label of the finished card starts further right, so at rest this column shows a
      // label only in the top row.
      for (int k = 0; k < 3; ++k) cells += static_cast<char>(s.At(h.leadRow[k], 8).ch);
      leading.push_back(cells);
    };
    Draw(t, h.target, {Clubs(2), Hearts(9)});
    // The flash, then one more row of the card in each frame.
    ASSERT_EQ(leading.size(), 4u) << h.target;
    EXPECT_EQ(leading[0], "   ");
    EXPECT_EQ(leading[1], "\x03  ");
    // The second frame paints the first row solid again before the label moves on to the next row.
    EXPECT_EQ(leading[2], "\xDB\x03 ");
    EXPECT_EQ(leading[3], h.atRest);
    for (int row = 6; row <= 8; ++row) EXPECT_TRUE(t.Colors(row, 14, 5, kWhite, kRed));
  }
}

TEST(DrawCardFace, TurnsTheHoleCardUpInPlace) {
  TestGame t;
  Draw(t, 0, {Hearts(10)});
  // The face-down draw never decoded the card, and DrawCardFace takes suit, rank and label from
  // what DecodeCard left.
  t.game.DecodeCard(Hearts(10));
  t.game.DrawCardFace(2, 2);
  EXPECT_EQ(t.Text(2, 2, 5), "♥10██");
  EXPECT_EQ(t.Text(3, 2, 5), "█████");
  EXPECT_EQ(t.Text(4, 2, 5), "██♥10");
  EXPECT_TRUE(t.Colors(4, 4, 3, kRed, kLightGrey));
}

}  // namespace

namespace {

TEST(DrawCardTravel, ATurnedUpHoleCardComesBackFaceUp) {
  TestGame t;
  Draw(t, 0, {Clubs(1)});
  int frames = 0;
  // Hooked up after Draw, so the frames of the face-down travel are not counted; the four expected
  // are the flash and three steps.
  t.vt.onFrame = [&](const console::Screen&, console::Pace) { ++frames; };
  t.game.DecodeCard(Clubs(1));
  t.game.DrawCardTravel(2, 2);
  EXPECT_EQ(frames, 4);
  EXPECT_EQ(t.Text(2, 2, 5), "♣A███");
  EXPECT_EQ(t.Text(4, 2, 5), "███♣A");
  EXPECT_TRUE(t.Colors(4, 5, 2, kBlack, kLightGrey));
}

}  // namespace
