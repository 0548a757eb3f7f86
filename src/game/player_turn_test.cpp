/*
 * Plays Hand 1 and Hand 2 from scripted keys or clicks and checks how each turn ends and what it
 * leaves on the table. A turn loops through passes that redraw the prompt, test for a finished
 * hand and then wait for a command, so a script that runs dry surfaces as ScriptExhausted from
 * inside that wait. PlayHand1Through turns this into a false result, which lets a test tell a hand
 * still in play from a finished one. Messages that a later pass would clear are collected by
 * callbacks queued between the keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "deal_fixture.h"

using namespace testing_support;
using namespace table;

namespace {

// Plays Hand 1 until it ends (true) or waits for a command the script no
// longer holds (false).
bool PlayHand1Through(TestGame& t) {
  // Only ScriptExhausted is caught, so another exception still fails the test. After a false
  // result the screen and the game stay as they were at the wait and can be inspected.
  try {
    t.game.PlayHand1();
    return true;
  } catch (const console::ScriptExhausted&) {
    return false;
  }
}

// Each key, and what the message line shows half a second after it.
std::shared_ptr<std::vector<std::string>> PressAndLook(TestGame& t, const std::vector<std::string>& keys) {
  // The callbacks run later, during the turn, so they share ownership of the vector with the
  // caller. They hold t only by reference, so it must outlive the script.
  auto seen = std::make_shared<std::vector<std::string>>();
  for (const std::string& key : keys) {
    t.vt.Key(key);
    // A look that the script does not reach adds nothing, so the length of the result also shows
    // how far the turn went.
    t.vt.At([&t, seen] { seen->push_back(Line(t, kMessageLine)); }, 0.5);
  }
  return seen;
}

// Each row ends the turn without a stand command. Where two checks fit, the earlier one must win:
// with blackjacks on both sides the push is reported, not the dealer's blackjack. A 21 from 5, 6
// and 10 is no blackjack because it takes three cards.
TEST(PlayHand1, HandChecksEndTheTurnInTheirOrder) {
  constexpr int kSpare = Clubs(2);  // the card a command read too many would take
  const struct {
    const char* what;
    Cards dealer, hand, shoe;
    const char* keys;
    const char* message;
    int cards;
  } cases[] = {
      {"dealer's blackjack", {Spades(13), Hearts(1)}, {Clubs(10), Diamonds(7)}, {kSpare}, "",
       "Dealer has a Blackjack on Hand 1...", 2},
      {"both blackjacks", {Spades(13), Hearts(1)}, {Clubs(1), Diamonds(12)}, {kSpare}, "",
       "Dealer and Player both have a Blackjack on Hand 1 - push...", 2},
      {"player's blackjack", {Spades(9), Hearts(7)}, {Clubs(1), Diamonds(12)}, {kSpare}, "",
       "Player has a Blackjack on Hand 1...", 2},
      {"five cards of 16", {Spades(9), Hearts(7)}, {Clubs(2), Diamonds(3)}, {Hearts(2), Clubs(4), Spades(5), kSpare},
       "HHH", "Player stands on Hand 1...", 5},
      {"five cards of 21", {Spades(9), Hearts(7)}, {Clubs(2), Diamonds(3)}, {Hearts(2), Clubs(4), Spades(10), kSpare},
       "HHH", "Player stands on Hand 1...", 5},
      {"21 with three cards", {Spades(9), Hearts(7)}, {Clubs(5), Diamonds(6)}, {Hearts(10), kSpare}, "H",
       "Player stands on Hand 1...", 3},
      {"bust", {Spades(9), Hearts(7)}, {Clubs(10), Diamonds(6)}, {Hearts(9), kSpare}, "H",
       "Player has busted on Hand 1...", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame t;
    Lay(t, c.dealer, c.hand, c.shoe);
    t.vt.Keys(c.keys);
    // If the turn went on, this key would hit and take kSpare from the shoe, which the card and
    // deck counts below would reveal.
    t.vt.Key("H");  // never read: the turn is over before it
    ASSERT_TRUE(PlayHand1Through(t));
    EXPECT_EQ(Line(t, kMessageLine), c.message);
    EXPECT_EQ(t.game.Hand1CardCount, c.cards);
    // Just kSpare is left: the turn drew the cards its own keys asked for and no more.
    EXPECT_EQ(t.game.DeckCount, 1);
    // The message line survives the end of the turn while the marker is blanked, which is why the
    // message can be read after the return.
    EXPECT_EQ(Line(t, kHand1MarkerRow, kCountCol, 11), "") << "the marker goes with the turn";
  }
}

// The turn peeks at both dealer cards: the king scores 10 and the ace 1, and a sum of 11 sets
// DealerTotal to 21. That happens after the totals are printed, so the panel still shows 11 for
// the ace alone and gives nothing away.
TEST(PlayHand1, TheDealersBlackjackShowsOnlyTheFaceUpCard) {
  TestGame t;
  Lay(t, {Spades(13), Hearts(1)}, {Clubs(10), Diamonds(7)});
  ASSERT_TRUE(PlayHand1Through(t));
  EXPECT_EQ(t.game.DealerTotal, 21);
  EXPECT_EQ(t.Text(kDealerRow, kTotalCol, 4), " 11 ");
  EXPECT_TRUE(t.Colors(kDealerCardRow, 2, 5, kWhite, t.game.CardBackColor)) << "the hole card stays face down";
}

TEST(PlayHand1, WaitsWithMarkerTitleAndPrompt) {
  TestGame t;
  Lay(t, {Spades(9), Hearts(7)}, {Clubs(10), Diamonds(7)});
  // Without any key the turn stops at its first wait, with the prompt and marker still up.
  ASSERT_FALSE(PlayHand1Through(t));
  EXPECT_EQ(t.Text(kHand1MarkerRow, kCountCol, 9), "<- Hand 1");
  EXPECT_TRUE(t.Colors(kHand1MarkerRow, kCountCol, 9, kBlinkLightCyan, kGreen));
  EXPECT_EQ(t.Text(kFrameTopRow, kTitleCol, 10), "╡ Hand 1 ╞");
  const std::string prompt = "Player, choose Hand 1 action - Hit, ENTER=stand, Double, Split";
  EXPECT_EQ(Line(t, kMessageRow), prompt);
  // The prompt starts in column 2 and find counts from 0, so the sum is the screen column of the
  // "H" in "Hit".
  const int commands = 2 + static_cast<int>(prompt.find("Hit"));
  // Offsets run from that "H". The letters bracketed in the prompt's pattern appear without
  // brackets in light cyan: H at 0, ENTER at 5, D at 18 and S at 26, with white text between them.
  for (auto [offset, length, fg] : {std::tuple{0, 1, kLightCyan}, {1, 4, kWhite}, {5, 5, kLightCyan},
                                    {10, 8, kWhite}, {18, 1, kLightCyan}, {19, 7, kWhite}, {26, 1, kLightCyan}})
    EXPECT_TRUE(t.Colors(kMessageRow, commands + offset, length, fg, kGreen)) << offset;
}

// Three outcomes are told apart: a command that ends the turn, one that is refused with a message,
// and one that is ignored in silence. The last two both leave the turn waiting, so only the text
// seen after each key separates them.
TEST(PlayHand1, Commands) {
  // The two money rows sit on either side of the limit: 100 - 2 * 50 leaves 0 and is refused,
  // while 101 leaves 1 and is accepted. King and queen both count ten but differ in rank, so they
  // are no pair. After 4, 4 and a hit the pair still stands, but three cards rule out the split.
  const struct {
    const char* what;
    Cards hand, shoe;
    float bank, bet;
    std::vector<std::string> keys, seen;
    bool ends;
    int cards;
    float betAfter;
  } cases[] = {
      {"ENTER stands", {Clubs(10), Diamonds(7)}, {}, 500, 10, {kEnter}, {"Player stands on Hand 1..."}, true, 2, 10},
      {"H hits", {Clubs(10), Diamonds(2)}, {Hearts(3)}, 500, 10, {"h"}, {"Player takes a hit on Hand 1..."},
       false, 3, 10},
      {"a double on 9 is refused", {Clubs(4), Diamonds(5)}, {}, 500, 10, {"D"},
       {"Player, you can only double Hand 1 on 10 or 11..."}, false, 2, 10},
      {"a double on a three-card 11 does nothing", {Clubs(2), Diamonds(3)}, {Hearts(6)}, 500, 10, {"H", "D"},
       {"Player takes a hit on Hand 1...", ""}, false, 3, 10},
      {"a double needs more than twice the bet", {Clubs(5), Diamonds(6)}, {}, 100, 50, {"d"},
       {"Player, you don't have enough money to double Hand 1..."}, false, 2, 50},
      {"a double takes one card", {Clubs(5), Diamonds(6)}, {Hearts(13)}, 101, 50, {"D"},
       {"Player takes one card for double on Hand 1..."}, true, 3, 100},
      {"a doubled hand ends short of 21", {Clubs(5), Diamonds(5)}, {Hearts(2)}, 500, 10, {"D"},
       {"Player takes one card for double on Hand 1..."}, true, 3, 20},
      {"unequal cards are not split", {Clubs(13), Diamonds(12)}, {}, 500, 10, {"S"},
       {"Player, you can't split unequal cards in Hand 1..."}, false, 2, 10},
      {"a split after a hit does nothing", {Clubs(4), Diamonds(4)}, {Hearts(2)}, 500, 10, {"H", "s"},
       {"Player takes a hit on Hand 1...", ""}, false, 3, 10},
      {"other keys do nothing", {Clubs(10), Diamonds(7)}, {}, 500, 10, {"Q", kUp, " "}, {"", "", ""}, false, 2, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestGame t;
    t.game.PlayerBank = c.bank;
    Lay(t, {Spades(9), Hearts(7)}, c.hand, c.shoe, {}, c.bet);
    // Queued before the turn starts, since the turn reads the script while it runs.
    auto seen = PressAndLook(t, c.keys);
    EXPECT_EQ(PlayHand1Through(t), c.ends);
    EXPECT_EQ(*seen, c.seen);
    EXPECT_EQ(t.game.Hand1CardCount, c.cards);
    EXPECT_EQ(t.game.Bet, c.betAfter);
    // The panel must follow the bet: doubled after an accepted double, unchanged after a refusal.
    EXPECT_EQ(Line(t, kHand1Row, kBetCol, 16), "Bet $ " + std::to_string(static_cast<int>(c.betAfter)));
    EXPECT_EQ(t.game.PlayerBank, c.bank) << "money moves only in the payoff";
    EXPECT_FALSE(t.game.SplitFlag);
  }
}

TEST(PlayHand1, SplitEightsMakeTwoHands) {
  TestGame t;
  // The shoe is dealt in order, Hand 1 first: the 3 makes it 8 + 3 = 11 and the 2 makes Hand 2 8 +
  // 2 = 10.
  Lay(t, {Spades(9), Hearts(7)}, {Hearts(8), Clubs(8)}, {Diamonds(3), Spades(2)});
  auto seen = PressAndLook(t, {"S", "S"});
  ASSERT_FALSE(PlayHand1Through(t)) << "play goes on with Hand 1";
  // The split itself prints no message. The second S must be answered by the split check, which
  // comes before the pair check; with PairFlag now false, the other order would complain about
  // unequal cards.
  EXPECT_EQ(*seen, (std::vector<std::string>{"", "Player, you have already split Hand 1..."}));
  EXPECT_TRUE(t.game.SplitFlag);
  EXPECT_FALSE(t.game.PairFlag);
  EXPECT_EQ(t.game.Hand2Bet, 10);
  EXPECT_EQ(t.game.Hand1CardCount, 2);
  EXPECT_EQ(t.game.Hand1Cards[2], Diamonds(3));
  EXPECT_EQ(t.game.Hand2CardCount, 2);
  EXPECT_EQ(t.game.Hand2Cards[1], Clubs(8));
  EXPECT_EQ(t.game.Hand2Cards[2], Spades(2));
  EXPECT_EQ(t.game.Hand1Total, 11);
  EXPECT_EQ(t.game.Hand2Total, 10);
  EXPECT_EQ(t.Text(kHand2Row, 1, 15), "Player - Hand 2");
  EXPECT_EQ(t.Text(kHand2Row, kCountCol, 11), "Count = 10 ");
  EXPECT_EQ(Line(t, kHand2Row, kBetCol, 16), "Bet $ 10");
  // A hand's second card is drawn at column 8, six columns right of its first; Hand 1's old second
  // card must be covered by the new one.
  EXPECT_EQ(t.Text(kHand1CardRow, 8, 2), "♦3");
  EXPECT_EQ(t.Text(kHand2CardRow, 2, 2), "♣8");
  EXPECT_EQ(t.Text(kHand2CardRow, 8, 2), "♠2");
}

// After a split the turn starts another pass, so the finished-hand checks judge the new cards. Ace
// and king in two cards count as a blackjack and end Hand 1 with no further key. Hand 2's ace and
// 5 make 16.
TEST(PlayHand1, SplitAcesWithATenGiveABlackjack) {
  TestGame t;
  Lay(t, {Spades(9), Hearts(7)}, {Hearts(1), Clubs(1)}, {Spades(13), Diamonds(5)});
  t.vt.Key("S");
  ASSERT_TRUE(PlayHand1Through(t));
  EXPECT_EQ(Line(t, kMessageLine), "Player has a Blackjack on Hand 1...");
  EXPECT_EQ(t.game.Hand2Total, 16);
}

TEST(PlayHand1, KeysOfTheDealAreThrownAwayAndAKeyCutsThePauseShort) {
  TestGame t;
  Lay(t, {Spades(9), Hearts(7)}, {Clubs(2), Diamonds(3)}, {Hearts(4), Clubs(5)});
  // With no delay these keys are already waiting when the turn begins, so Hand 1's opening flush
  // drops them.
  t.vt.Keys("HHH", 0);  // typed during the opening deal
  t.vt.Key("H");
  // The key that cuts the pause is not used up by it: it is still read as the next command and
  // stands.
  t.vt.Key(kEnter, 0.5);  // during the pause after the hit
  ASSERT_TRUE(PlayHand1Through(t));
  // Two cards and a single hit; had the early keys counted, there would be more.
  EXPECT_EQ(t.game.Hand1CardCount, 3);
  EXPECT_EQ(Line(t, kMessageLine), "Player stands on Hand 1...");
  EXPECT_LT(t.vt.Now(), 22.0) << "the pause after the hit was cut short";
}

TEST(PlayHand2, HasNoSplitAndDoublesItsOwnBet) {
  TestGame t;
  // Hand 1 holds 11 and Hand 2 holds 10, so either could be doubled. A turn that acted on the
  // wrong hand would therefore show up in the counts and bets below.
  Lay(t, {Spades(9), Hearts(7)}, {Hearts(8), Diamonds(3)}, {Clubs(13)}, {Clubs(8), Spades(2)});
  console::Screen waiting;
  t.vt.Key("S");
  t.vt.At([&] { waiting = t.console.GetScreen(); }, 0.5);
  t.vt.Key("D");
  t.game.PlayHand2();
  EXPECT_EQ(t.game.Hand2CardCount, 3);
  EXPECT_EQ(t.game.Hand1CardCount, 2);
  EXPECT_EQ(t.game.Hand2Bet, 20);
  EXPECT_EQ(t.game.Bet, 10);
  EXPECT_EQ(Line(t, kMessageLine), "Player takes one card for double on Hand 2...");
  EXPECT_EQ(Line(t, kHand2Row, kBetCol, 16), "Bet $ 20");
  EXPECT_EQ(Line(t, kHand2MarkerRow, kCountCol, 11), "");

  EXPECT_EQ(TextOf(waiting, kHand2MarkerRow, kCountCol, 9), "<- Hand 2");
  EXPECT_EQ(TextOf(waiting, kFrameTopRow, kTitleCol, 10), "╡ Hand 2 ╞");
  // The width takes in two columns beyond "Double", where Hand 1's prompt goes on with ", Split";
  // here they must be blank.
  EXPECT_EQ(TextOf(waiting, kMessageRow, 2, 57), "Player, choose Hand 2 action - Hit, ENTER=stand, Double  ");
  EXPECT_EQ(TextOf(waiting, kMessageLine, 2, 10), "          ") << "S says nothing in Hand 2";
}

// "Bet $ 12.5 " doubled must read "Bet $ 25 ", not "Bet $ 25 5": the rest of
// the panel line is bare cloth again, on either hand, with or without the
// mouse (whose end of Hand 2 draws the panel line once more).
TEST(PlayerTurn, ADoubledBetLeavesNoDigitOfTheOldAmount) {
  // The hand being played totals 11 in all four cases, so the double is accepted; on Hand 2's
  // turn, Hand 1 holds 8 and 3 instead.
  const struct {
    bool hand2, mouse;
  } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hand2 ? "Hand 2" : "Hand 1") + (c.mouse ? ", mouse" : ""));
    TestGame t;
    t.vt.SetMouseAvailable(c.mouse);
    t.game.MouseActive = c.mouse;
    Lay(t, {Spades(9), Hearts(7)}, c.hand2 ? Cards{Hearts(8), Diamonds(3)} : Cards{Clubs(5), Diamonds(6)},
        {Hearts(13)}, c.hand2 ? Cards{Clubs(5), Spades(6)} : Cards{}, 12.5);
    const int row = c.hand2 ? kHand2Row : kHand1Row;
    // Makes sure that the longer amount is on the panel first, or the check after the double would
    // prove nothing.
    ASSERT_EQ(t.Text(row, kBetCol, 16), "Bet $ 12.5      ");
    t.vt.Key("D");
    c.hand2 ? t.game.PlayHand2() : t.game.PlayHand1();
    EXPECT_EQ(t.Text(row, kBetCol, 16), "Bet $ 25        ");
    EXPECT_TRUE(t.Colors(row, kBetCol, 9, kLightCyan, kGreen));
    // "Bet $ 25 " takes nine of the field's 16 columns, so the remaining seven must be green on
    // green.
    EXPECT_TRUE(t.Colors(row, kBetCol + 9, 7, kGreen, kGreen));
  }
}

TEST(PlayHand1, WithTheMouseTheBarTakesTheMarkersPlace) {
  TestGame t;
  t.vt.SetMouseAvailable(true);
  t.game.MouseActive = true;
  Lay(t, {Spades(9), Hearts(7)}, {Clubs(10), Diamonds(2)}, {Hearts(3)});
  console::Screen waiting;
  // Queued before the click, so it catches the table while the turn waits with the command bar
  // drawn.
  t.vt.At([&] { waiting = t.console.GetScreen(); }, 10);
  t.vt.Click(kHand1MarkerRow, 50);  // HIT
  t.vt.Key(kEnter);
  ASSERT_TRUE(PlayHand1Through(t));
  EXPECT_NE(TextOf(waiting, kHand1MarkerRow, kCountCol, 9), "<- Hand 1");
  EXPECT_EQ(t.game.Hand1CardCount, 3);
  // Comparing colors as well as text matters here: green on green proves that the bar's own colors
  // are gone too.
  for (int row = kHand1CardRow; row <= kHand1CardRow + 2; ++row)
    EXPECT_TRUE(t.Colors(row, kCountCol, 45, kGreen, kGreen)) << "the bar goes with the turn, row " << row;
}

// Concealing sends the turn back to the start of a pass, which redraws the title, prompt and
// marker. The same hit and stand are then played with and without it, and the two final screens
// must match.
TEST(PlayerTurn, ConcealmentBringsBackTheSameTable) {
  for (bool hand2 : {false, true}) {
    SCOPED_TRACE(hand2 ? "Hand 2" : "Hand 1");
    console::Screen straight, concealed, prompt;
    for (bool conceal : {false, true}) {
      TestGame t;
      // The 5 brings Hand 1 to 16 or Hand 2 to 15, so no check ends the turn before the ENTER.
      Lay(t, {Spades(9), Hearts(7)}, {Hearts(8), Diamonds(3)}, {Clubs(5)},
          hand2 ? Cards{Clubs(8), Spades(2)} : Cards{});
      if (conceal) {
        t.vt.Key("X");
        t.vt.At([&] { prompt = t.console.GetScreen(); }, 1);
        // Ends the concealment only; it must not reach the turn as a command.
        t.vt.Key("a");
      }
      t.vt.Key("H");
      t.vt.Key(kEnter);
      hand2 ? t.game.PlayHand2() : t.game.PlayHand1();
      (conceal ? concealed : straight) = t.console.GetScreen();
    }
    EXPECT_EQ(TextOf(prompt, 1, 1, 5), "A:\\>_");
    EXPECT_EQ(FirstDifference(concealed, straight), "");
  }
}

}  // namespace
