/*
 * Settles finished deals through Game::Payoff and checks the messages, markers, banks and burn
 * pile that result. A test lays the cards, queues its input on the virtual terminal and only then
 * calls Payoff, because the call blocks until that input arrives. The messages are wiped when the
 * wait ends, so they are read either from a screen copied by a scheduled callback or after an
 * empty script has made the wait throw ScriptExhausted. Markers and money outlast the wait and can
 * be read once Payoff has returned.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "deal_fixture.h"

using namespace testing_support;
using namespace table;

namespace {

// A finished deal: the dealer's hand turned up and counted.
void LayFinished(TestGame& t, Cards dealer, Cards hand1, Cards hand2 = {}, float bet = 10) {
  // The shoe is empty, since a finished deal draws no more cards. A hand2 left empty means that
  // there was no split.
  Lay(t, dealer, hand1, {}, hand2, bet);
  // This has to be set before UpdateTotals below, or the dealer's total would leave out the hole
  // card, which is card 1.
  t.game.HoleCardShown = true;
  // DrawCardFace takes only a position, so the card it shows must be decoded just before it.
  t.game.DecodeCard(t.game.DealerCards[1]);
  t.game.DrawCardFace(kDealerCardRow, 2);
  t.game.UpdateTotals();
}

// Turns a message expected for Hand 1 into the one for another hand, replacing each mention, as in
// a push, which names the hand twice. The search restarts from the beginning every time, so hand
// must not contain "Hand 1" itself or the loop would not end.
std::string ForHand(std::string text, const std::string& hand) {
  for (size_t at; (at = text.find("Hand 1")) != std::string::npos;) text.replace(at, 6, hand);
  return text;
}

// Every outcome row, each settled on Hand 1 alone and then on both hands of
// a split holding the same cards, at a bet of 10.
TEST(Payoff, EveryOutcomeOnEitherHand) {
  // Several rows hold cards that satisfy two rules at once, to pin which one is applied first. In
  // "the dealer's five cards before the points" both sides count 20, yet the dealer wins double;
  // in "five cards on both sides" the dealer's 20 and the player's 16 both qualify, and the dealer
  // again takes $ 20.
  const struct {
    const char* what;
    Cards dealer, hand;
    const char* message;
    // Signed from the player's side, so a loss is negative. Blackjacks and five-card hands move
    // twice the bet of 10, other wins move it once, and a push moves nothing.
    float playerWins;  // per hand
    const char* marker;
  } cases[] = {
      {"both blackjacks", {Spades(13), Hearts(1)}, {Clubs(1), Diamonds(12)},
       "Hand 1 is a push - nobody wins Hand 1...", 0, "<- Push"},
      {"the dealer's blackjack", {Spades(13), Hearts(1)}, {Clubs(10), Diamonds(9)},
       "Dealer has a Blackjack and wins $ 20 on Hand 1...", -20, "<- Lose $ 20"},
      {"the dealer's blackjack against five cards", {Spades(13), Hearts(1)},
       {Clubs(2), Diamonds(3), Hearts(2), Clubs(4), Spades(5)},
       "Dealer has a Blackjack and wins $ 20 on Hand 1...", -20, "<- Lose $ 20"},
      {"the player's blackjack", {Spades(10), Hearts(9)}, {Clubs(1), Diamonds(13)},
       "Player has a Blackjack and wins $ 20 on Hand 1...", 20, "<-  Win $ 20"},
      {"the dealer's five cards before the points", {Clubs(2), Diamonds(3), Hearts(2), Clubs(4), Spades(9)},
       {Clubs(13), Diamonds(12)}, "Dealer has 5 cards under 21 and wins $ 20 on Hand 1...", -20, "<- Lose $ 20"},
      {"five cards on both sides", {Clubs(2), Diamonds(3), Hearts(2), Clubs(4), Spades(9)},
       {Hearts(3), Spades(3), Diamonds(2), Hearts(4), Spades(4)},
       "Dealer has 5 cards under 21 and wins $ 20 on Hand 1...", -20, "<- Lose $ 20"},
      {"the player's five cards of 21", {Spades(10), Hearts(8)}, {Clubs(2), Diamonds(3), Hearts(2), Clubs(4), Spades(10)},
       "Player has 5 cards under 21 and wins $ 20 on Hand 1...", 20, "<-  Win $ 20"},
      {"the hand busted", {Spades(10), Hearts(8)}, {Clubs(10), Diamonds(6), Hearts(9)},
       "Player has busted and loses $ 10 on Hand 1...", -10, "<- Lose $ 10"},
      {"the dealer busted", {Spades(10), Hearts(6), Clubs(9)}, {Clubs(10), Diamonds(8)},
       "Dealer has busted and loses $ 10 on Hand 1", 10, "<-  Win $ 10"},
      {"equal points", {Spades(10), Hearts(8)}, {Clubs(9), Diamonds(9)},
       "Hand 1 is a push - nobody wins Hand 1...", 0, "<- Push"},
      {"both busted, equal", {Spades(10), Hearts(6), Clubs(9)}, {Clubs(10), Diamonds(5), Hearts(10)},
       "Hand 1 is a push - nobody wins Hand 1...", 0, "<- Push"},
      {"the dealer's points", {Spades(10), Hearts(9)}, {Clubs(10), Diamonds(8)},
       "Dealer has 19 points and wins $ 10 on Hand 1...", -10, "<- Lose $ 10"},
      {"the player's points", {Spades(10), Hearts(8)}, {Clubs(10), Diamonds(9)},
       "Player has 19 points and wins $ 10 on Hand 1...", 10, "<-  Win $ 10"},
  };
  for (const auto& c : cases) {
    // With a split the same cards lie in both hands, so each hand must settle exactly as it would
    // alone.
    for (bool split : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (split ? ", split" : ""));
      TestGame t;
      LayFinished(t, c.dealer, c.hand, split ? c.hand : Cards{});
      // Taken before the settlement: money may only pass between the two banks, so this sum must
      // be the same afterwards.
      const float total = t.game.PlayerBank + t.game.DealerBank;
      console::Screen waiting;
      // Queued ahead of the key, so the copy shows the table during the wait, with the messages
      // still up.
      t.vt.At([&] { waiting = t.console.GetScreen(); });
      t.vt.Key("a", 0);
      t.game.Payoff();
      EXPECT_EQ(Line(waiting, kMessageLine), c.message);
      EXPECT_EQ(Line(waiting, kMessageRow22), split ? ForHand(c.message, "Hand 2") : "");
      // A blackjack lost on both hands of a split gives 2 * -20 = -40, leaving the player 460 and
      // the dealer 540.
      const float wins = split ? 2 * c.playerWins : c.playerWins;
      EXPECT_EQ(t.game.PlayerBank, 500 + wins);
      EXPECT_EQ(t.game.PlayerBank + t.game.DealerBank, total);
      EXPECT_EQ(Line(t, kHand1MarkerRow, kCountCol, 20), c.marker);
      EXPECT_EQ(Line(t, kHand2MarkerRow, kCountCol, 20), split ? c.marker : "");
      // The dealer has a single marker for the net of both hands, with the sign turned round: wins
      // of -40 reads "<-  Win $ 40". The amount is appended only in the branch that is not a push,
      // since + binds tighter than the conditional.
      const std::string dealerMarker = wins == 0 ? "<- Push" : (wins < 0 ? "<-  Win $ " : "<- Lose $ ") +
                                                                    std::to_string(static_cast<int>(std::abs(wins)));
      EXPECT_EQ(Line(t, kDealerMarkerRow, kCountCol, 20), dealerMarker);
      EXPECT_EQ(Line(t, kMoneyRow, 1, 39), "Dealer - $ " + std::to_string(static_cast<int>(500 - wins)));
      EXPECT_EQ(Line(t, kMoneyRow, kPlayerMoneyCol, 41), "Player - $ " + std::to_string(static_cast<int>(500 + wins)));
    }
  }
}

// The messages, as the payoff leaves them while it waits.
TEST(Payoff, TheMessagesOfEachHand) {
  // The split rows show that two busted hands are still compared by points, the higher total
  // winning. With the dealer at 24, Hand 1 at 23 loses 10 while Hand 2 at 19 wins 10, so the
  // dealer's net marker is a push. With the dealer at 22, Hand 1 at 25 wins as well and the dealer
  // loses 20.
  const struct {
    const char* what;
    Cards dealer, hand1, hand2;
    float bet2;
    const char* summary;
    const char* message1;
    const char* message2;
    const char* dealerMarker;
  } cases[] = {
      {"no split", {Spades(10), Hearts(9)}, {Clubs(10), Diamonds(8)}, {}, 0,
       "Dealer has 19 points - Player has 18 points...", "Dealer has 19 points and wins $ 10 on Hand 1...", "",
       "<-  Win $ 10"},
      {"Hand 1 busted at 23, Hand 2 at 19, the dealer at 24", {Spades(10), Hearts(6), Clubs(8)},
       {Clubs(10), Diamonds(4), Hearts(9)}, {Clubs(10), Hearts(9)}, 10,
       "Dealer has 24 points - Player has 23 & 19 points...", "Dealer has 24 points and wins $ 10 on Hand 1...",
       "Dealer has busted and loses $ 10 on Hand 2", "<- Push"},
      {"Hand 1 busted at 25, the dealer at 22", {Spades(10), Hearts(6), Clubs(6)},
       {Clubs(10), Diamonds(6), Hearts(9)}, {Clubs(10), Hearts(8)}, 10,
       "Dealer has 22 points - Player has 25 & 18 points...", "Player has 25 points and wins $ 10 on Hand 1...",
       "Dealer has busted and loses $ 10 on Hand 2", "<- Lose $ 20"},
      {"a doubled Hand 2", {Spades(10), Hearts(8)}, {Clubs(10), Diamonds(9)}, {Clubs(5), Diamonds(5), Hearts(8)}, 20,
       "Dealer has 18 points - Player has 19 & 18 points...", "Player has 19 points and wins $ 10 on Hand 1...",
       "Hand 2 is a push - nobody wins Hand 2...", "<- Lose $ 10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame t;
    LayFinished(t, c.dealer, c.hand1, c.hand2);
    // Set after the table is drawn with 10 on the panel, so the bet of 20 checked below can only
    // come from Payoff printing it again.
    t.game.Hand2Bet = c.bet2;
    // No key is queued, so the wait throws and the screen stays as it was at that moment.
    EXPECT_THROW(t.game.Payoff(), console::ScriptExhausted);
    EXPECT_EQ(t.Text(kFrameTopRow, kTitleCol, 10), "╡ Payoff ╞");
    EXPECT_EQ(Line(t, kMessageRow), c.summary);
    EXPECT_EQ(Line(t, kMessageLine), c.message1);
    EXPECT_EQ(Line(t, kMessageRow22), c.message2);
    EXPECT_EQ(Line(t, kMessageRow23), "(STRIKE ANY KEY TO CONTINUE)");
    EXPECT_EQ(Line(t, kDealerMarkerRow, kCountCol, 20), c.dealerMarker);
    // A Hand2Bet of 0 goes with no split, and Hand 2's bet field must then stay blank.
    EXPECT_EQ(Line(t, kHand2Row, kBetCol, 16), c.bet2 > 0 ? "Bet $ " + std::to_string(int(c.bet2)) : "");
    EXPECT_TRUE(t.Colors(kHand1MarkerRow, kCountCol, 7, kLightCyan, kGreen));
  }
}

// Payoff takes the bet as it stands when called and pays a won double once, at the doubled stake.
// It sets no floor under the bank: a blackjack against a bet of 10 costs 20, so a bank of 10 ends
// at -10.
TEST(Payoff, ADoubledBetWinsTwiceAndALostBlackjackMayTakeTheBankBelowZero) {
  {
    TestGame t;
    LayFinished(t, {Spades(10), Hearts(8)}, {Clubs(10), Diamonds(10)});
    // Raised after the deal is laid, as a double would do; 20 points against 18 then win 20 rather
    // than 10.
    t.game.Bet = 20;
    t.vt.Key("a");
    t.game.Payoff();
    EXPECT_EQ(Line(t, kHand1MarkerRow, kCountCol, 20), "<-  Win $ 20");
    EXPECT_EQ(Line(t, kDealerMarkerRow, kCountCol, 20), "<- Lose $ 20");
    EXPECT_EQ(Line(t, kHand1Row, kBetCol, 16), "Bet $ 20");
    EXPECT_EQ(t.game.PlayerBank, 520);
  }
  {
    TestGame t;
    LayFinished(t, {Spades(13), Hearts(1)}, {Clubs(10), Diamonds(9)});
    t.game.PlayerBank = 10;
    t.vt.Key("a");
    t.game.Payoff();
    EXPECT_EQ(t.game.PlayerBank, -10);
    EXPECT_EQ(t.game.DealerBank, 520);
  }
}

// The payoff prints both bets again: over panels that still show the bets
// of 12.5 from before both hands were doubled, "Bet $ 25 " must not read
// "Bet $ 25 5".
TEST(Payoff, TheBetsPrintedAgainLeaveNoDigitOfALongerAmount) {
  TestGame t;
  LayFinished(t, {Spades(10), Hearts(8)}, {Clubs(5), Diamonds(6), Hearts(9)}, {Clubs(4), Diamonds(6), Hearts(7)},
              12.5);
  // "Bet $ 12.5 " is two characters longer than "Bet $ 25 ", so the old 5 would survive unless the
  // rest of the field is blanked.
  t.game.Bet = t.game.Hand2Bet = 25;
  EXPECT_THROW(t.game.Payoff(), console::ScriptExhausted);
  for (int row : {kHand1Row, kHand2Row}) {
    // Text keeps trailing blanks where Line drops them, so the full 16 columns are compared here.
    EXPECT_EQ(t.Text(row, kBetCol, 16), "Bet $ 25        ") << row;
    // The first nine columns hold "Bet $ 25 "; the other seven must be green on green, that is,
    // bare cloth.
    EXPECT_TRUE(t.Colors(row, kBetCol + 9, 7, kGreen, kGreen)) << row;
  }
}

// The hands are burnt in the order dealer, Hand 1, Hand 2, each from its last card back to its
// first. The three card counts and arrays must end up empty, or cards would exist twice.
TEST(Payoff, TheCardsGoOntoTheBurnPile) {
  TestGame t;
  LayFinished(t, {Spades(10), Hearts(6), Clubs(9)}, {Clubs(10), Diamonds(8)}, {Hearts(10), Spades(7)});
  const int burnt = t.game.BurnCount;
  t.vt.Key(kRight);  // an extended key goes on as well
  t.game.Payoff();
  EXPECT_EQ(t.game.BurnCount, burnt + 7);
  // BurnCount is the index of the top card in a pile that starts at 1, so the first newly burnt
  // card lies at burnt + 1.
  const int expected[] = {Clubs(9), Hearts(6), Spades(10), Diamonds(8), Clubs(10), Spades(7), Hearts(10)};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(t.game.BurnPile[burnt + 1 + i], expected[i]) << i;
  EXPECT_EQ(t.game.DealerCardCount + t.game.Hand1CardCount + t.game.Hand2CardCount, 0);
  // Comparing whole arrays also catches a card left in a slot beyond the count, which the counts
  // alone would miss.
  EXPECT_EQ(t.game.DealerCards, game::CardArray{});
  EXPECT_EQ(t.game.Hand1Cards, game::CardArray{});
  EXPECT_EQ(t.game.Hand2Cards, game::CardArray{});
  EXPECT_EQ(t.CardsInPlay(), 52);
  EXPECT_EQ(t.game.Key, "");
  for (int row = kMessageRow; row <= kMessageRow23; ++row) EXPECT_EQ(Line(t, row), "") << row;
}

// The script holds no key, so Payoff can return without throwing only if a button already down
// ends the wait.
TEST(Payoff, AHeldMouseButtonGoesOnAtOnce) {
  TestGame t;
  t.vt.SetMouseAvailable(true);
  t.game.MouseActive = true;
  LayFinished(t, {Spades(10), Hearts(8)}, {Clubs(10), Diamonds(9)});
  t.vt.Mouse(5, 5, false, true, false, 0);  // the right button, held from before
  t.game.Payoff();
  EXPECT_EQ(t.game.PlayerBank, 510);
  EXPECT_EQ(t.game.Hand1CardCount, 0);
}

// X, or both buttons, during the wait: the payoff comes back with the same
// messages and the money of a single settlement.
TEST(Payoff, ConcealmentSettlesOnlyOnce) {
  for (bool mouse : {false, true}) {
    SCOPED_TRACE(mouse ? "both buttons" : "X");
    // Declared outside the inner loop because they must outlive the TestGame of each run to be
    // compared with each other.
    console::Screen straight, concealed, prompt;
    for (bool conceal : {false, true}) {
      TestGame t;
      t.vt.SetMouseAvailable(mouse);
      t.game.MouseActive = mouse;
      LayFinished(t, {Spades(10), Hearts(9)}, {Clubs(10), Diamonds(8)}, {Hearts(10), Spades(7)});
      if (conceal) {
        if (mouse) {
          // Both buttons conceal the screen, and their release follows half a second later so that
          // they are not still held when the table comes back.
          t.vt.Mouse(5, 5, true, true);
          t.vt.Mouse(5, 5, false, false, false, 0.5);
        } else {
          t.vt.Key("X");
        }
        t.vt.At([&] { prompt = t.console.GetScreen(); }, 1);
        // This key only ends the concealment; the "b" queued further down ends the payoff's own
        // wait.
        t.vt.Key("a");
        t.vt.At([&] { concealed = t.console.GetScreen(); }, 10);
      } else {
        t.vt.At([&] { straight = t.console.GetScreen(); }, 10);
      }
      t.vt.Key("b");
      t.game.Payoff();
      // The dealer's 19 beats 18 and 17, so each hand loses 10 and 500 becomes 480. Settling again
      // after the concealment would give 460.
      EXPECT_EQ(t.game.PlayerBank, 480);
      EXPECT_EQ(t.game.DealerBank, 520);
    }
    EXPECT_EQ(TextOf(prompt, 1, 1, 5), "A:\\>_");
    EXPECT_EQ(FirstDifference(concealed, straight), "");
  }
}

TEST(Payoff, ALongNameStaysInsideTheFrame) {
  TestGame t;
  // With 40 letters the five-card message runs to 88 characters, more than a row of 80 columns can
  // hold.
  t.game.PlayerName = std::string(40, 'N');
  LayFinished(t, {Spades(10), Hearts(8)}, {Clubs(2), Diamonds(3), Hearts(2), Clubs(4), Spades(10)});
  EXPECT_THROW(t.game.Payoff(), console::ScriptExhausted);
  for (int row = kMessageRow; row <= kMessageRow23; ++row) {
    EXPECT_EQ(t.Text(row, 80, 1), "║") << row;
    // Text running past column 80 would land in column 1 of the row below, so that edge is checked
    // too; below the last message row it is the frame's bottom corner.
    EXPECT_EQ(t.Text(row + 1, 1, 1), row < kMessageRow23 ? "║" : "╚") << row;
  }
  EXPECT_EQ(t.console.GetScreen().Scrolls(), 0);
}

}  // namespace
