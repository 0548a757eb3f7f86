/*
 * Runs whole dealer's turns on prepared hands and compares the cards drawn, the totals, the
 * messages and the screen. Lay takes the dealer's cards, Hand 1, the shoe and Hand 2, in that
 * order; the dealer's first card is the hidden one. DealerTurn returns only when the turn is over,
 * so keys, clicks and screen captures are scripted beforehand, timed to fall in the pause after a
 * hit, and the next pass of its loop reads the input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deal_fixture.h"

using namespace testing_support;
using namespace table;

namespace {

TEST(DealerTurn, TurnsUpTheHoleCard) {
  TestGame t;
  // The 10 in position 1 is hidden, so the total starts at 8 and becomes 18 when both cards count.
  // 18 stands, so this turn needs no shoe.
  Lay(t, {Diamonds(10), Spades(8)}, {Clubs(10), Hearts(9)});
  EXPECT_EQ(t.Text(kDealerRow, kTotalCol, 3), " 8 ");
  t.game.DealerTurn();
  EXPECT_TRUE(t.game.HoleCardShown);
  EXPECT_EQ(t.Text(kDealerCardRow, 2, 3), "♦10");
  EXPECT_EQ(t.Text(kDealerCardRow + 2, 4, 3), "♦10");
  EXPECT_TRUE(t.Colors(kDealerCardRow, 2, 3, kRed, kLightGrey));
  EXPECT_TRUE(t.Colors(kDealerCardRow + 1, 2, 5, kLightGrey, kGreen));
  EXPECT_EQ(t.Text(kDealerRow, kTotalCol, 4), " 18 ");
}

TEST(DealerTurn, DrawsOnlyWhenThePlayersHandsLeaveItOpen) {
  // An empty hand2 means no split. A split changes two answers: a busted Hand 1 passes the
  // decision to Hand 2, and five cards on Hand 1 no longer end the deal. A two-card 21 on Hand 1
  // ends it either way, because the dealer's 16 is below 21.
  const struct {
    const char* what;
    Cards hand1, hand2;
    bool plays;
  } cases[] = {
      {"Hand 1 busted", {Clubs(10), Hearts(6), Spades(9)}, {}, false},
      {"both hands busted", {Clubs(10), Hearts(6), Spades(9)}, {Diamonds(10), Clubs(5), Hearts(8)}, false},
      {"Hand 1 busted, Hand 2 standing", {Clubs(10), Hearts(6), Spades(9)}, {Diamonds(10), Clubs(9)}, true},
      {"a two-card 21", {Clubs(1), Hearts(13)}, {}, false},
      {"a two-card 21 on Hand 1 of a split", {Clubs(1), Hearts(13)}, {Diamonds(10), Clubs(8)}, false},
      {"five cards", {Clubs(2), Hearts(3), Spades(2), Diamonds(4), Clubs(5)}, {}, false},
      {"five cards on Hand 1 of a split", {Clubs(2), Hearts(3), Spades(2), Diamonds(4), Clubs(5)},
       {Diamonds(10), Clubs(8)}, true},
      {"a three-card 21", {Clubs(7), Hearts(7), Spades(7)}, {}, true},
      {"a standing hand", {Clubs(10), Hearts(8)}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame t;
    // The dealer's 16 takes the single 2 and stands on 18, so a third card shows that the dealer
    // played.
    Lay(t, {Diamonds(10), Spades(6)}, c.hand1, {Hearts(2)}, c.hand2);
    const double start = t.vt.Now();
    t.game.DealerTurn();
    EXPECT_EQ(t.game.DealerCardCount, c.plays ? 3 : 2);
    EXPECT_EQ(t.game.DealerTotal, c.plays ? 18 : 16);
    EXPECT_EQ(t.Text(kDealerRow, kTotalCol, 4), c.plays ? " 18 " : " 16 ");
    if (!c.plays) {
      EXPECT_EQ(Line(t, kMessageLine), "") << "no message";
      // The closing pause belongs to the branch where the dealer plays, so a decided deal must
      // leave the clock where it was.
      EXPECT_EQ(t.vt.Now(), start) << "and no pause";
    }
  }
}

TEST(DealerTurn, DrawsTo17AndAnnouncesEachDecision) {
  // The order of the decisions shows in the five-card cases: 2 + 3 + 4 + 2 + 9 = 20 ends the turn,
  // while 2 + 3 + 2 + 2 + 5 = 14 is below 17 and hits first, reaching 18 with the sixth card. With
  // two blackjacks the dealer still plays, as his 21 is not below 21, and the shared message must
  // come before the dealer's own.
  const struct {
    const char* what;
    Cards dealer, hand1, shoe;
    std::vector<std::string> messages;
    int cards;
  } cases[] = {
      {"soft 17 stands", {Hearts(1), Clubs(6)}, {Clubs(10), Hearts(8)}, {Spades(2)}, {"Dealer stands..."}, 2},
      {"16 hits", {Hearts(10), Clubs(6)}, {Clubs(10), Hearts(8)}, {Spades(2)},
       {"Dealer takes a hit...", "Dealer stands..."}, 3},
      {"a bust", {Hearts(10), Clubs(6)}, {Clubs(10), Hearts(8)}, {Spades(13)},
       {"Dealer takes a hit...", "Dealer has busted..."}, 3},
      {"five cards from 17 to 21", {Hearts(2), Clubs(3)}, {Clubs(10), Hearts(8)},
       {Spades(4), Diamonds(2), Clubs(9)},
       {"Dealer takes a hit...", "Dealer takes a hit...", "Dealer takes a hit...",
        "Dealer has five cards under 21..."},
       5},
      {"a sixth card when five are below 17", {Hearts(2), Clubs(3)}, {Clubs(10), Hearts(8)},
       {Spades(2), Diamonds(2), Clubs(5), Hearts(4)},
       {"Dealer takes a hit...", "Dealer takes a hit...", "Dealer takes a hit...", "Dealer takes a hit...",
        "Dealer stands..."},
       6},
      {"the dealer's blackjack", {Hearts(13), Clubs(1)}, {Clubs(10), Hearts(8)}, {Spades(2)},
       {"Dealer has a Blackjack..."}, 2},
      {"both blackjacks", {Hearts(13), Clubs(1)}, {Clubs(1), Hearts(12)}, {Spades(2)},
       {"Dealer and Player both have a Blackjack..."}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame t;
    Lay(t, c.dealer, c.hand1, c.shoe);
    auto seen = WatchScreen(t, static_cast<int>(c.messages.size()) + 1);
    t.game.DealerTurn();
    EXPECT_EQ(seen->messages, c.messages);
    EXPECT_EQ(t.game.DealerCardCount, c.cards);
    const console::Screen& firstPass = seen->screens.at(0);
    EXPECT_EQ(TextOf(firstPass, kFrameTopRow, kTitleCol, 10), "╡ Dealer ╞");
    EXPECT_EQ(TextOf(firstPass, kMessageRow, 2, 16), "Just a moment...");
    EXPECT_EQ(TextOf(firstPass, kDealerMarkerRow, kCountCol, 9), "<- Dealer");
    // Without the mouse, DealerTurn blanks the marker on its way out.
    EXPECT_EQ(Line(t, kDealerMarkerRow, kCountCol, 11), "") << "the marker goes with the turn";
  }
}

TEST(DealerTurn, TheSixthCardLiesAtColumn32) {
  TestGame t;
  // The shoe is dealt from the front, so the 4 of hearts is the sixth card, taking 14 to 18.
  Lay(t, {Hearts(2), Clubs(3)}, {Clubs(10), Hearts(8)}, {Spades(2), Diamonds(2), Clubs(5), Hearts(4)});
  t.game.DealerTurn();
  EXPECT_EQ(t.Text(kDealerCardRow, CardColumn(6), 2), "♥4");
  // The check above uses CardColumn on its own side, so the plain number pins the column if that
  // function changes.
  EXPECT_EQ(CardColumn(6), 32);
}

// The mouse during the dealer's turn: a single click is ignored, and takes
// a key of the same moment with it; both buttons open the concealment screen.
TEST(DealerTurn, MouseButtons) {
  for (bool both : {false, true}) {
    SCOPED_TRACE(both ? "both buttons" : "a single click");
    TestGame t;
    t.vt.SetMouseAvailable(true);
    t.game.MouseActive = true;
    Lay(t, {Hearts(10), Clubs(6)}, {Clubs(10), Hearts(8)}, {Spades(2)});
    console::Screen during;
    t.vt.Mouse(5, 5, true, both, false, 0.5);  // during the pause after the hit
    // The key arrives together with the press, so one pass polls both: a single click then clears
    // the X, while both buttons set X themselves.
    t.vt.Key("X", 0);
    t.vt.At([&] { during = t.console.GetScreen(); }, 0.5);
    t.vt.Mouse(5, 5, false, false, false, 1);
    t.vt.Key("a", 1);
    t.game.DealerTurn();
    // If the X outlived a single click, the concealment screen would show here in that case too.
    EXPECT_EQ(TextOf(during, 1, 1, 5) == "A:\\>_", both);
    EXPECT_EQ(t.game.DealerCardCount, 3);
    EXPECT_EQ(Line(t, kMessageLine), "Dealer stands...");
  }
}

TEST(DealerTurn, ConcealmentBringsBackTheSameTable) {
  console::Screen straight, concealed, prompt;
  for (bool conceal : {false, true}) {
    TestGame t;
    // 13 takes the 2 and the 5 to reach 20, so there are two hits and a pause between them for the
    // key.
    Lay(t, {Hearts(10), Clubs(3)}, {Clubs(10), Hearts(8)}, {Spades(2), Diamonds(5)});
    if (conceal) {
      // The next pass reads this key before it draws or decides anything, then starts over, so
      // concealment must not cost a card.
      t.vt.Key("x", 0.5);  // during the pause after the first hit
      t.vt.At([&] { prompt = t.console.GetScreen(); }, 1);
      t.vt.Key("a");
    }
    t.game.DealerTurn();
    EXPECT_EQ(t.game.DealerCardCount, 4);
    (conceal ? concealed : straight) = t.console.GetScreen();
  }
  EXPECT_EQ(TextOf(prompt, 1, 1, 5), "A:\\>_");
  // Both runs differ only in the scripted keys, so the final screens must match cell for cell.
  EXPECT_EQ(FirstDifference(concealed, straight), "");
}

}  // namespace
