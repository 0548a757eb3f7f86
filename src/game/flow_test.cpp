/*
 * Plays scripted deals to check the shoe's threshold, quitting, the start of another game and the
 * widest texts. Keys and screen probes are queued first; the game call then runs through them, so
 * a probe can see text that is wiped before the call returns. Shared helpers stack the shoe, pad
 * expected rows and watch a row.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/field_limits.h"
#include "table/screen_map.h"
#include "test_support.h"

using namespace testing_support;
using game::Game;

namespace {

// A shoe of 20 cards whose first four are dealt to Hand 1, the dealer's
// hole card, Hand 1 and the dealer's face-up card; then the draws.
void StackDeal(TestGame& t, int hand1a, int hole, int hand1b, int up, std::initializer_list<int> draws = {}) {
  // Twenty cards are enough that ReshuffleIfLow leaves the stacked order alone.
  std::vector<int> cards{hand1a, hole, hand1b, up};
  cards.insert(cards.end(), draws);
  for (int rank = 2; cards.size() < 20; ++rank) cards.push_back(Diamonds(rank));
  t.game.Deck.fill(0);
  t.game.DeckCount = static_cast<int>(cards.size());
  // Dealing runs from the highest position down: cards[0] goes to Deck[20], the last filler to
  // Deck[1], and position 0 stays empty.
  for (size_t i = 0; i < cards.size(); ++i) t.game.Deck[cards.size() - i] = cards[i];
}

// The text must not be longer than width, or the unsigned subtraction wraps.
std::string Padded(const std::string& text, size_t width) { return text + std::string(width - text.size(), ' '); }

// A row as it stood half a second into the pause after the last scripted key.
std::shared_ptr<std::string> WatchRow(TestGame& t, int row) {
  // Shared because the probe fills it later, while the game runs, after this function has
  // returned.
  auto seen = std::make_shared<std::string>();
  t.vt.At([&t, row, seen] { *seen = t.Text(row, 2, 78); }, 0.5);
  return seen;
}

TEST(GameFlow, TheShoeIsRenewedBelowSixteenCards) {
  const struct {
    int left;
    bool reshuffled;
    int after;
  } cases[] = {{15, true, 51}, {16, false, 16}, {0, true, 51}};
  for (const auto& c : cases) {
    TestGame t;
    t.game.DrawTable();
    t.game.DeckCount = c.left;
    for (int i = 1; i <= c.left; ++i) t.game.Deck[i] = i;
    // Set before the call, since the message is wiped before ReshuffleIfLow returns.
    auto row19 = WatchRow(t, 19);
    EXPECT_EQ(t.game.ReshuffleIfLow(), c.reshuffled) << c.left;
    EXPECT_EQ(t.game.DeckCount, c.after) << c.left;
    EXPECT_EQ(row19->find("Dealer calls for new deal...") == 0, c.reshuffled) << c.left;
  }
}

TEST(GameFlow, QuitSaysFarewellAndLeaves) {
  TestGame t;
  t.vt.Keys("Ann\r\r2YN");  // the setup
  t.vt.Key("q");
  const std::string farewell = "Ann has terminated the game - thank you for playing...";
  bool redOnGreen = false;
  std::string row23;
  // Captured during the run because ExitGame clears the screen before Run returns.
  t.vt.At([&] {
    row23 = t.Text(23, 2, 78);
    redOnGreen = t.Colors(23, 2, farewell.size(), table::kRed, table::kGreen);
  }, 1);
  t.game.Run();
  EXPECT_EQ(row23, Padded(farewell, 78));
  EXPECT_TRUE(redOnGreen);
  // The exit: light grey on black, the screen cleared.
  EXPECT_TRUE(t.Colors(1, 1, 80, table::kLightGrey, table::kBlack));
  EXPECT_EQ(t.Row(23), std::string(80, ' '));
}

TEST(GameFlow, AnotherGameKeepsTheShoe) {
  TestGame t;
  Game& g = t.game;
  g.PlayerBank = g.DealerBank = 100;
  StackDeal(t, Clubs(10), Diamonds(10), Clubs(7), Spades(10));  // 17 against 20
  t.vt.Keys("\r100\r");  // the whole bankroll
  t.vt.Key("\r");        // Hand 1 stands
  t.vt.Key(" ");         // the payoff
  t.vt.Key("y");         // another game
  // 20 beats 17, so the bet of 100 goes to the dealer, the bankroll falls to 0 and GameOver reads
  // the y.
  ASSERT_EQ(g.PlayDeal(), Game::DealEnd::kNewGame);
  EXPECT_EQ(g.PlayerBank, 0);
  EXPECT_EQ(t.Text(19, 2, 46), "Player is out of money - Dealer wins the game!");
  const int deck = g.DeckCount;
  const int burnt = g.BurnCount;

  t.vt.Keys("Bob\r300\r\rYN");
  // StartGame replaces the dealer's 200 with Bob's 300 and zeroes Bet, but must leave the deck and
  // burn pile as they were.
  g.StartGame();
  EXPECT_EQ(g.PlayerName, "Bob");
  EXPECT_EQ(g.DealerBank, 300);
  EXPECT_EQ(g.LastBet, 0);
  g.DrawTable();
  EXPECT_EQ(t.Text(10, 65, 8), "Bet $ 0 ") << "no bet shown from the last game";
  EXPECT_EQ(g.DeckCount, deck);
  EXPECT_EQ(g.BurnCount, burnt);
}

TEST(GameFlow, TheLongestNameAndLargestAmountsStayOnTheirLines) {
  TestGame t;
  Game& g = t.game;
  // Ten characters too many here and three digits too many below: the fields must stop at 20 and
  // 6.
  t.vt.Keys(std::string(game::kNameLimit + 10, 'W') + "\r");
  t.vt.Keys(std::string(game::kBankrollDigits + 3, '9') + "\r1YN");
  g.StartGame();
  ASSERT_EQ(g.PlayerName.size(), static_cast<size_t>(game::kNameLimit));
  ASSERT_EQ(g.PlayerBank, 999999);

  // Five cards under 21 against 17: the whole bankroll won twice over.
  StackDeal(t, Hearts(2), Clubs(10), Clubs(2), Spades(7), {Diamonds(2), Spades(2), Hearts(3)});
  t.vt.Keys("\r999999\r");
  // Three hits make 2+2+2+2+3 = 11 in five cards, which pays twice the bet: 1999998, for a
  // bankroll of 2999997.
  t.vt.Keys("hhh");
  EXPECT_THROW(g.PlayDeal(), console::ScriptExhausted);  // the payoff waits for a key
  const std::string name(game::kNameLimit, 'W');
  EXPECT_EQ(t.Text(21, 2, 78), Padded(name + " has 5 cards under 21 and wins $ 1999998 on Hand 1...", 78));
  EXPECT_EQ(t.Text(25, 40, 41), Padded(name + " - $ 2999997 ", 41));
  EXPECT_EQ(t.Text(10, 1, 34), Padded(name + " - Hand 1", 34));
  for (int row = 19; row <= 23; ++row) EXPECT_EQ(t.Text(row, 80, 1), "║") << row;
  EXPECT_EQ(t.console.GetScreen().Scrolls(), 0);
  EXPECT_EQ(t.console.OutOfRangeWrites(), 0);
}

}  // namespace
