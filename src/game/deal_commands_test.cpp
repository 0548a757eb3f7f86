#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/number_format.h"
#include "table/screen_map.h"
#include "test_support.h"

using namespace testing_support;
using table::kGreen;
using table::kLightCyan;
using table::kWhite;

namespace {

const std::string kPrompt = "Player, choose command - Bet, New deal, ENTER=same bet, Quit";

constexpr size_t kSeen = 60;
std::string Padded(const std::string& text) { return text + std::string(kSeen - text.size(), ' '); }
std::string Money(float value) { return console::ToUtf8(console::NumberText(value)) + " "; }

// A row as it stood half a second into the pause after the last scripted key.
std::shared_ptr<std::string> WatchRow(TestGame& t, int row) {
  auto seen = std::make_shared<std::string>();
  t.vt.At([&t, row, seen] { *seen = t.Text(row, 2, kSeen); }, 0.5);
  return seen;
}

// A table drawn, and a shoe of 20 cards that has been shuffled once.
struct Table : TestGame {
  Table() {
    game.DrawTable();
    StackShoe({Hearts(2), Hearts(3), Hearts(4), Hearts(5), Hearts(6), Hearts(7), Hearts(8), Hearts(9),
               Hearts(10), Clubs(2), Clubs(3), Clubs(4), Clubs(5), Clubs(6), Clubs(7), Clubs(8), Clubs(9),
               Clubs(10), Spades(2), Spades(3)});
    game.BurnCount = 1;
  }
};

TEST(DealCommands, ThePromptTheTitleAndTheShoe) {
  Table t;
  EXPECT_THROW(t.game.DealCommands(), console::ScriptExhausted);
  EXPECT_EQ(t.Text(19, 2, kPrompt.size()), kPrompt);
  // The hot keys in light cyan, the rest in white.
  EXPECT_TRUE(t.Colors(19, 27, 1, kLightCyan, kGreen));  // B
  EXPECT_TRUE(t.Colors(19, 28, 4, kWhite, kGreen));      // et,
  EXPECT_TRUE(t.Colors(19, 32, 1, kLightCyan, kGreen));  // N
  EXPECT_TRUE(t.Colors(19, 42, 5, kLightCyan, kGreen));  // ENTER
  EXPECT_TRUE(t.Colors(19, 58, 1, kLightCyan, kGreen));  // Q
  EXPECT_TRUE(t.Colors(19, 59, 3, kWhite, kGreen));      // uit
  EXPECT_EQ(t.Text(18, 36, 10), "╡ Setup ╞═");
  EXPECT_EQ(t.Text(7, 6, 21), "Deck 20  :::  Burn 1 ");
}

TEST(DealCommands, TheBetEntry) {
  const struct {
    std::string line;
    std::string refusal;  // on row 21 during the pause; empty when accepted
    float bet;            // the bet accepted, or the one refused
  } cases[] = {
      {"12abc", "", 12},
      {"1", "", 1},
      {"2.5", "", 2.5},
      {"500", "", 500},
      {"abc", "Invalid bet value...", 0},
      {"", "Invalid bet value...", 0},
      {"0.99", "Invalid bet value...", 0.99f},
      {"-5", "Invalid bet value...", -5},
      {"500.5", "You don't have that much money...", 500.5},
      // Typed lines longer than their refusal: nothing of them shows behind it.
      {"50000000000000000000000099", "You don't have that much money...", 5e25f},
      {"abcdefghijklmnopqrstuvwxyz", "Invalid bet value...", 0},
  };
  for (const auto& c : cases) {
    Table t;
    t.game.LastBet = 25;
    t.vt.Key("B");
    t.vt.Keys(c.line + "\r");
    auto row21 = WatchRow(t, 21);
    auto row23 = WatchRow(t, 23);
    if (c.refusal.empty()) {
      t.game.DealCommands();
      EXPECT_EQ(*row23, Padded("New bet = $" + Money(c.bet))) << c.line;
      EXPECT_EQ(t.game.LastBet, c.bet) << c.line;
    } else {
      // The message, then the entry asks again.
      EXPECT_THROW(t.game.DealCommands(), console::ScriptExhausted);
      EXPECT_EQ(*row21, Padded(c.refusal)) << c.line;
      EXPECT_EQ(t.Text(21, 2, kSeen), Padded("New bet = ? ")) << c.line;
      EXPECT_EQ(t.game.LastBet, 25) << c.line;
    }
    EXPECT_EQ(t.game.Bet, c.bet) << c.line;
  }
}

TEST(DealCommands, KeysThatOpenTheBetEntry) {
  const struct {
    std::string key;
    float lastBet;
  } cases[] = {{"\r", 0}, {"B", 25}, {"b", 25}, {kUp, 25}, {"Z", 25}, {"h", 25}};
  for (const auto& c : cases) {
    Table t;
    t.game.LastBet = c.lastBet;
    t.vt.Key(c.key);
    EXPECT_THROW(t.game.DealCommands(), console::ScriptExhausted);
    EXPECT_EQ(t.Text(21, 2, 12), "New bet = ? ") << c.lastBet;
  }
}

TEST(DealCommands, EnterKeepsTheAcceptedBet) {
  const struct {
    float lastBet, bet, bank;
  } cases[] = {
      {300, 300, 200},  // after a loss: the bet is not held against the bankroll again
      {10, 20, 500},    // Hand 1 was doubled: the next deal starts from the accepted bet
  };
  for (const auto& c : cases) {
    Table t;
    t.game.LastBet = c.lastBet;
    t.game.Bet = c.bet;
    t.game.PlayerBank = c.bank;
    t.vt.Key("\r");
    auto row21 = WatchRow(t, 21);
    t.game.DealCommands();
    EXPECT_EQ(*row21, Padded("Bet remains $" + Money(c.lastBet)));
    EXPECT_EQ(t.game.Bet, c.lastBet);
    EXPECT_EQ(t.game.LastBet, c.lastBet);
  }
}

TEST(DealCommands, NewDealShufflesAndAsksAgain) {
  Table t;
  t.game.LastBet = 25;
  t.vt.Key("n");
  auto row21 = WatchRow(t, 21);
  EXPECT_THROW(t.game.DealCommands(), console::ScriptExhausted);
  EXPECT_EQ(*row21, Padded("Player calls for a new deal..."));
  EXPECT_EQ(t.game.DeckCount, 51);
  EXPECT_EQ(t.Text(19, 2, kPrompt.size()), kPrompt);
  EXPECT_EQ(t.game.Bet, 25);
}

TEST(DealCommands, OnlyTheOneWaitingKeyIsDropped) {
  Table one;
  one.vt.Keys("Q", 0);
  EXPECT_THROW(one.game.DealCommands(), console::ScriptExhausted);

  Table two;
  two.vt.Keys("ZQ", 0);
  two.game.DealCommands();
  EXPECT_EQ(two.game.Key, "Q");
}

// With the mouse, the setup bar takes a moment to open while the prompt is
// already on the screen: a key typed once any of the prompt shows is the
// player's answer, not the key left over from the previous deal.
TEST(DealCommands, AKeyTypedOnceThePromptShowsIsTaken) {
  for (bool mouse : {false, true}) {
    Table t;
    t.vt.SetMouseAvailable(mouse);
    t.game.MouseActive = mouse;
    t.game.LastBet = 25;
    bool typed = false;
    auto typeOnceShown = [&t, &typed](const console::Screen& screen) {
      if (typed || screen.At(19, 2).ch != 'P') return;
      typed = true;
      t.vt.TypeNow("b");
    };
    t.vt.onFrame = [&](const console::Screen& screen, console::Pace) { typeOnceShown(screen); };
    t.vt.onPresent = typeOnceShown;
    EXPECT_THROW(t.game.DealCommands(), console::ScriptExhausted);
    EXPECT_TRUE(typed);
    EXPECT_EQ(t.Text(21, 2, 12), "New bet = ? ") << (mouse ? "with the mouse" : "keyboard only");
  }
}

TEST(DealCommands, AClickOnTheSetupBar) {
  Table t;
  t.vt.SetMouseAvailable(true);
  t.game.MouseActive = true;
  t.game.LastBet = 25;
  t.vt.Click(12, 65);  // ENTER: the same bet
  t.game.DealCommands();
  EXPECT_EQ(t.game.Key, "\r");
  EXPECT_EQ(t.game.LastBet, 25);
}

TEST(DealCommands, TheConcealKeyComesBackToTheSameBet) {
  Table t;
  t.game.LastBet = 25;
  t.vt.Keys("x ");  // the concealment screen, and any key to leave it
  EXPECT_THROW(t.game.DealCommands(), console::ScriptExhausted);
  EXPECT_EQ(t.Text(19, 2, kPrompt.size()), kPrompt);
  EXPECT_EQ(t.Text(21, 2, 12), std::string(12, ' '));
  EXPECT_EQ(t.game.Bet, 25);
}

TEST(DealCommands, QuitClearsTheDealAndKeepsTheBet) {
  Table t;
  auto& g = t.game;
  g.LastBet = 25;
  g.Bet = 50;
  g.Hand1CardCount = 3;
  g.Hand2CardCount = 2;
  g.DealerCardCount = 2;
  g.Hand2Bet = 25;
  g.SplitFlag = g.PairFlag = true;
  g.DealerTotal = g.Hand1Total = g.Hand2Total = 19;
  t.vt.Key("q");
  g.DealCommands();
  EXPECT_EQ(g.Key, "q");
  EXPECT_EQ(g.Bet, 25);
  EXPECT_EQ(g.LastBet, 25);
  EXPECT_EQ(g.Hand1CardCount + g.Hand2CardCount + g.DealerCardCount, 0);
  EXPECT_EQ(g.Hand2Bet, 0);
  EXPECT_FALSE(g.SplitFlag || g.PairFlag);
  EXPECT_EQ(g.DealerTotal + g.Hand1Total + g.Hand2Total, 0);
  // The table is drawn afresh, with the bet.
  EXPECT_EQ(t.Text(10, 65, 9), "Bet $ 25 ");
}

TEST(DealCommands, LessThanOneDollarLeadsBackToTheCommands) {
  Table t;
  t.game.PlayerBank = 0.5;
  t.vt.Key("B");
  auto row21 = WatchRow(t, 21);
  t.vt.Key("Q");
  t.game.DealCommands();
  EXPECT_EQ(*row21, Padded("Player, you don't have enough money for a bet..."));
  EXPECT_EQ(t.game.Key, "Q");
}

TEST(DealCommands, TypingStopsAtTheFrame) {
  Table t;
  t.vt.Key("B");
  t.vt.Keys(std::string(75, '7'));
  EXPECT_THROW(t.game.DealCommands(), console::ScriptExhausted);
  EXPECT_EQ(t.Text(21, 79, 2), "7║");
  EXPECT_EQ(t.console.GetScreen().Scrolls(), 0);
}

}  // namespace
