// Random play: whole games through Run() with random keys and mouse
// reports, checked after every input for what holds in any game: the 52
// cards, the money of both sides, the 25 by 80 screen, and a game that
// always goes on. BLACKJACK_SOAK_INPUTS=n runs the long version.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.h"

namespace {

using namespace testing_support;

// Polls while the fake clock stands still: more than any phase makes between
// two waits.
constexpr int kSpinPolls = 200000;
// Inputs without a finished deal or a new game, while a bet can be placed:
// three times the longest stretch that 30 million random inputs gave.
constexpr long kStallInputs = 2500;

struct Spinning : std::runtime_error {
  Spinning() : std::runtime_error("the game polls on and on and never waits") {}
};
struct Fault : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The fake clock moves only while the game waits. A game that keeps polling
// with the clock standing still is spinning: the terminal lets a moment pass,
// as a real one would, so that a held button is let go, and counts it.
class WatchedTerminal : public console::VirtualTerminal {
 public:
  using VirtualTerminal::Mouse;
  std::string TakeKey() override {
    Watch();
    return VirtualTerminal::TakeKey();
  }
  bool KeyWaiting() override {
    Watch();
    return VirtualTerminal::KeyWaiting();
  }
  console::MouseReport Mouse() override {
    Watch();
    return VirtualTerminal::Mouse();
  }
  int Spins() const { return spins_; }
  double FirstSpinAt() const { return firstSpinAt_; }

 private:
  void Watch() {
    if (Now() != lastNow_) {
      lastNow_ = Now();
      polls_ = 0;
      return;
    }
    if (++polls_ < kSpinPolls) return;
    polls_ = 0;
    if (spins_++ == 0) firstSpinAt_ = Now();
    if (spins_ > 20 || ScriptDone()) throw Spinning();
    Sleep(0.05);
  }
  double lastNow_ = -1;
  int polls_ = 0;
  int spins_ = 0;
  double firstSpinAt_ = 0;
};

// One run of the program, as main() has it.
struct Program {
  WatchedTerminal vt;
  console::Console console{vt};
  input::MouseKit mouse{vt, console};
  game::Game game{console, mouse};
};

// One scripted input: a key text, or the pointer with its buttons.
struct Input {
  double delay;
  std::string key;  // empty for a mouse report
  int row = 1, col = 1;
  bool left = false, right = false, middle = false;
};

struct Tally {
  long inputs = 0, deals = 0, games = 0, runs = 0, quits = 0;
  long splits = 0, conceals = 0, choosers = 0, gameOvers = 0;
  long longestStall = 0;
  Tally& operator+=(const Tally& o) {
    inputs += o.inputs, deals += o.deals, games += o.games, runs += o.runs, quits += o.quits;
    splits += o.splits, conceals += o.conceals, choosers += o.choosers, gameOvers += o.gameOvers;
    longestStall = std::max(longestStall, o.longestStall);
    return *this;
  }
  std::string Summary() const {
    std::ostringstream out;
    out << inputs << " inputs, " << runs << " runs, " << games << " games, " << deals << " deals, "
        << splits << " splits, " << gameOvers << " games over, " << conceals << " concealments, "
        << choosers << " card back choosers, " << quits << " quits, longest stretch without a deal "
        << longestStall << " inputs";
    return out.str();
  }
};

const std::string kNamePrompt = "                     Player's Name:";
constexpr std::uint8_t kFrameCorner = 0xC9;  // the message frame's top left corner
constexpr std::uint8_t kFrameSide = 0xBA;
constexpr int kMessageTop = 19, kMessageBottom = 23;

class RandomPlayer {
 public:
  RandomPlayer(std::uint32_t seed, long inputs) : random_(seed), budget_(inputs) {}

  // Runs the program again and again until the inputs are used up.
  void Play() {
    while (tally_.inputs < budget_ && !::testing::Test::HasFailure()) PlayOneRun();
  }
  const Tally& Totals() const { return tally_; }

 private:
  // ---- The script ----

  double Delay() {
    const int kind = Pick(100);
    if (kind < 55) return 0.01 + Uniform(0.5);  // typed quickly, cutting pauses short
    if (kind < 95) return 0.5 + Uniform(1.5);   // a pause of 1 second has run out
    return 2 + Uniform(20);
  }
  void Key(const std::string& key, double delay) { pending_.push_back(Input{delay, key}); }
  void Key(const std::string& key) { Key(key, Delay()); }
  void Mouse(int row, int col, bool left, bool right, bool middle, double delay) {
    pending_.push_back(Input{delay, "", row, col, left, right, middle});
  }
  // Pressed, then let go.
  void Press(int row, int col, bool left, bool right, bool middle) {
    Mouse(row, col, left, right, middle, Delay());
    Mouse(row, col, false, false, false, 0.02 + Uniform(Pick(10) == 0 ? 3 : 0.3));
  }
  void Digits(int count) {
    for (int i = 0; i < count; ++i) Key(std::string(1, static_cast<char>('0' + Pick(10))), 0.01 + Uniform(0.2));
  }

  // One thing the player does: a key, a typed amount or name, or the mouse.
  void Plan() {
    static const std::vector<std::pair<std::string, int>> kKeys = {
        {"\r", 160}, {"H", 50}, {"h", 30}, {"D", 30}, {"d", 15}, {"S", 70}, {"s", 30}, {"X", 10},
        {"x", 8},    {"B", 30}, {"b", 15}, {"N", 20}, {"n", 10}, {"Y", 40}, {"y", 20}, {"Q", 1},
        {"q", 1},    {" ", 8},  {".", 6},  {",", 6},  {"-", 6},  {kBackspace, 20}, {kLeft, 15},
        {kRight, 15}, {kUp, 8}, {kDown, 8}, {std::string("\0;", 2), 4}, {std::string("\0G", 2), 4},
        {std::string("\0S", 2), 4}, {"\x1b", 4}, {"\t", 4}, {"\x01", 3}, {"\x7f", 3}, {"\x82", 3},
    };
    static const int kKeyWeight = [] {
      int sum = 0;
      for (const auto& [key, weight] : kKeys) sum += weight;
      return sum;
    }();

    const bool mouse = program_->game.MouseActive;
    int choice = Pick(mouse ? 1000 : 850);
    if (choice < 600) {
      int at = Pick(kKeyWeight);
      for (const auto& [key, weight] : kKeys) {
        if (at < weight) return Key(key);
        at -= weight;
      }
    }
    if (choice < 700) return Key(std::string(1, static_cast<char>('0' + Pick(10))));
    if (choice < 760) return Key(std::string(1, static_cast<char>((Pick(2) ? 'a' : 'A') + Pick(26))));
    if (choice < 820) {  // an amount: a bet or a bankroll
      if (Pick(3) == 0) {  // one the player can afford, on a fresh line
        if (Pick(2) == 0) Key("\r");
        const long bank = std::max(1L, static_cast<long>(program_->game.PlayerBank));
        const long amount = std::min(bank, 1 + static_cast<long>(Uniform(static_cast<double>(bank))));
        for (char c : std::to_string(amount)) Key(std::string(1, c), 0.01 + Uniform(0.2));
        return Key("\r", 0.01 + Uniform(0.3));
      }
      if (Pick(10) == 0) Key("0");
      Digits(1 + Pick(Pick(4) == 0 ? 6 : 3));
      if (Pick(8) == 0) {
        Key(".", 0.1);
        Digits(1 + Pick(2));
      }
      return Key("\r", 0.01 + Uniform(0.3));
    }
    if (choice < 850) {  // a name
      for (int n = Pick(Pick(4) == 0 ? 30 : 10); n >= 0; --n)
        Key(std::string(1, static_cast<char>('a' + Pick(26))), 0.05);
      return Key("\r", 0.05);
    }
    // The mouse.
    if (choice < 910) return Press(12, 47 + Pick(32), true, false, false);  // a command bar field
    if (choice < 930) {  // the card back chooser: a sample, a preview or a button
      switch (Pick(3)) {
        case 0: return Press(2 + Pick(3), 2 + Pick(11), true, false, false);
        case 1: return Press(Pick(2) ? 9 + Pick(3) : 17 + Pick(3), 2 + Pick(23), true, false, false);
        default: return Press(23, 40 + Pick(13), true, false, false);
      }
    }
    if (choice < 950) return Press(1 + Pick(25), 1 + Pick(80), true, false, false);
    if (choice < 965) return Press(1 + Pick(25), 1 + Pick(80), true, true, false);  // both buttons
    if (choice < 975) return Press(1 + Pick(25), 1 + Pick(80), false, false, true);
    if (choice < 985) return Press(1 + Pick(25), 1 + Pick(80), false, true, false);
    return Mouse(1 + Pick(25), 1 + Pick(80), false, false, false, Delay());  // a move
  }

  // At the moment of the next input: check the game as it stands, give the
  // input, and plan the one after it.
  void Step() {
    Check();
    const Input in = pending_.front();
    pending_.pop_front();
    if (in.key.empty()) {
      program_->vt.Mouse(in.row, in.col, in.left, in.right, in.middle, 0);
    } else {
      program_->vt.Key(in.key, 0);
    }
    if (++tally_.inputs >= budget_) return;  // the script runs out here
    if (pending_.empty()) Plan();
    program_->vt.At([this] { Step(); }, pending_.front().delay);
  }

  // ---- The checks ----

  [[noreturn]] void Fail(const std::string& what) {
    std::ostringstream out;
    out << what << "\n  at input " << tally_.inputs << ", fake time " << program_->vt.Now()
        << " s, run " << tally_.runs << "; the screen:\n";
    for (int row = 1; row <= console::kRows; ++row)
      out << "  |" << program_->console.GetScreen().RowText(row) << "|\n";
    throw Fault(out.str());
  }

  void CheckCards() {
    const game::Game& g = program_->game;
    const int counts[] = {g.DeckCount, g.BurnCount, g.DealerCardCount, g.Hand1CardCount, g.Hand2CardCount};
    int total = 0;
    for (int count : counts) {
      if (count < 0 || count > 52) Fail("a card count is out of range: " + std::to_string(count));
      total += count;
    }
    if (!shuffled_) shuffled_ = total > 0;
    if (!shuffled_) return;
    if (total != 52) Fail("the shoe, the burn pile and the hands hold " + std::to_string(total) + " cards");
    std::array<bool, 53> seen{};
    auto take = [&](const game::CardArray& cards, int count, const char* where) {
      for (int pos = 1; pos <= count; ++pos) {
        const int card = cards[pos];
        if (card < 1 || card > 52)
          Fail(std::string(where) + " holds no card at position " + std::to_string(pos) + ": " + std::to_string(card));
        if (seen[card]) Fail("card " + std::to_string(card) + " is twice in play, once in " + where);
        seen[card] = true;
      }
    };
    take(g.Deck, g.DeckCount, "the shoe");
    take(g.BurnPile, g.BurnCount, "the burn pile");
    take(g.DealerCards, g.DealerCardCount, "the dealer's hand");
    take(g.Hand1Cards, g.Hand1CardCount, "Hand 1");
    take(g.Hand2Cards, g.Hand2CardCount, "Hand 2");
  }

  // The sum of the bankrolls stands from the game start until the next setup.
  void CheckMoney(bool setupShown, bool tableShown) {
    const game::Game& g = program_->game;
    if (setupShown) {
      inGame_ = false;
      return;
    }
    if (!tableShown) return;  // the card back chooser, or the concealment screen
    const double sum = static_cast<double>(g.PlayerBank) + g.DealerBank;
    if (!inGame_) {
      inGame_ = true;
      ++tally_.games;
      lastProgress_ = tally_.inputs;
      moneySum_ = sum;
      if (g.DealerBank != g.PlayerBank || g.LastBet != 0)
        Fail("a game starts with the dealer's bank " + std::to_string(g.DealerBank) + ", the player's " +
             std::to_string(g.PlayerBank) + " and the last bet " + std::to_string(g.LastBet));
      return;
    }
    // Fractional bets add up with the rounding of single-precision reals.
    if (std::fabs(sum - moneySum_) > 1e-2 + 1e-5 * std::fabs(moneySum_))
      Fail("the bankrolls add up to " + std::to_string(sum) + " instead of " + std::to_string(moneySum_));
  }

  // Every deal ends with the cards off the table; a game that answers no
  // input shows as a long stretch without one.
  void CheckProgress(bool tableShown) {
    const game::Game& g = program_->game;
    const bool cardsOut = g.DealerCardCount + g.Hand1CardCount + g.Hand2CardCount > 0;
    if (cardsWereOut_ && !cardsOut) {
      ++tally_.deals;
      lastProgress_ = tally_.inputs;
    }
    cardsWereOut_ = cardsOut;
    if (g.SplitFlag && !splitSeen_) ++tally_.splits;
    splitSeen_ = g.SplitFlag;
    const bool gameOver = tableShown && (g.PlayerBank <= 0 || g.DealerBank <= 0) && !cardsOut;
    if (gameOver && !gameOverSeen_) ++tally_.gameOvers;
    gameOverSeen_ = gameOver;

    // With less than $1 and no bet to keep, only Q moves the game on.
    if (inGame_ && g.PlayerBank < 1 && g.LastBet == 0) lastProgress_ = tally_.inputs;
    const long stall = tally_.inputs - lastProgress_;
    if (stall > tally_.longestStall) tally_.longestStall = stall;
    if (stall > std::min(kStallInputs, budget_ / 2))
      Fail("no deal was finished for " + std::to_string(stall) + " inputs");
  }

  void CheckScreen(bool tableShown) {
    const console::Screen& screen = program_->console.GetScreen();
    if (program_->console.OutOfRangeWrites() != 0) Fail("the game printed outside the 25 by 80 screen");
    if (screen.Scrolls() != 0) Fail("the screen scrolled");
    if (!tableShown) return;
    // A message that runs past the end of its line breaks the frame.
    for (int row = kMessageTop; row <= kMessageBottom; ++row)
      if (screen.At(row, 1).ch != kFrameSide || screen.At(row, console::kCols).ch != kFrameSide)
        Fail("the message frame is broken on row " + std::to_string(row));
  }

  void Check() {
    const console::Screen& screen = program_->console.GetScreen();
    const bool setupShown = screen.RowText(1).rfind(kNamePrompt, 0) == 0;
    const bool tableShown = screen.At(18, 1).ch == kFrameCorner;
    const bool concealed = screen.RowText(1).rfind("A:\\>", 0) == 0;
    const bool chooser = screen.RowText(3).find("hit ENTER to select") != std::string::npos ||
                         screen.RowText(14).find("hit ENTER to select") != std::string::npos;
    if (concealed && !concealSeen_) ++tally_.conceals;
    concealSeen_ = concealed;
    if (chooser && !chooserSeen_) ++tally_.choosers;
    chooserSeen_ = chooser;
    CheckScreen(tableShown);
    CheckCards();
    CheckMoney(setupShown, tableShown);
    CheckProgress(tableShown);
  }

  // ---- One run of the program ----

  void PlayOneRun() {
    program_ = std::make_unique<Program>();
    ++tally_.runs;
    program_->vt.SetMouseAvailable(Pick(3) != 0);
    shuffled_ = inGame_ = cardsWereOut_ = splitSeen_ = gameOverSeen_ = concealSeen_ = chooserSeen_ = false;
    lastProgress_ = tally_.inputs;
    pending_.clear();
    Plan();
    // Every run of the program is seeded from the clock at start-up; a seed
    // of the test's own gives each run its own shoe.
    const std::uint32_t shoeSeed = static_cast<std::uint32_t>(random_());
    program_->vt.At([this, shoeSeed] { program_->console.SeedRandom(shoeSeed); }, 0.001);
    program_->vt.At([this] { Step(); }, pending_.front().delay);

    bool quit = false;
    try {
      program_->game.Run();
      quit = true;
    } catch (const console::ScriptExhausted&) {
      // The script ran out while the game waited: the run is over.
    } catch (const Fault& fault) {
      ADD_FAILURE() << fault.what();
      return;
    } catch (const Spinning& spin) {
      ADD_FAILURE() << spin.what() << " (from fake time " << program_->vt.FirstSpinAt() << " s of run "
                    << tally_.runs << ")";
      return;
    }
    EXPECT_EQ(program_->vt.Spins(), 0) << "the game polled on without waiting at fake time "
                                       << program_->vt.FirstSpinAt() << " s of run " << tally_.runs;
    try {
      Check();
    } catch (const Fault& fault) {
      ADD_FAILURE() << fault.what();
      return;
    }
    if (!quit) return;
    ++tally_.quits;
    // The program ends only after Q at the deal commands or N at the end of a game.
    const game::Game& g = program_->game;
    if (g.Key == "N" || g.Key == "n") {
      EXPECT_TRUE(g.PlayerBank <= 0 || g.DealerBank <= 0) << "N ended a game in which both sides have money";
    } else {
      EXPECT_TRUE(g.Key == "Q" || g.Key == "q") << "the program ended on the key \"" << g.Key << "\"";
    }
    EXPECT_TRUE(program_->console.GetScreen().At(1, 1) == (console::Cell{' ', 7, 0}))
        << "the exit leaves light grey on black";
  }

  int Pick(int n) { return static_cast<int>(random_() % static_cast<std::uint32_t>(n)); }
  double Uniform(double top) { return std::uniform_real_distribution<double>(0, top)(random_); }

  std::mt19937 random_;
  long budget_;
  Tally tally_;
  std::unique_ptr<Program> program_;
  std::deque<Input> pending_;
  bool shuffled_ = false, inGame_ = false, cardsWereOut_ = false;
  bool splitSeen_ = false, gameOverSeen_ = false, concealSeen_ = false, chooserSeen_ = false;
  double moneySum_ = 0;
  long lastProgress_ = 0;
};

class RandomPlay : public ::testing::TestWithParam<std::uint32_t> {};

TEST_P(RandomPlay, WholeGamesKeepTheCardsTheMoneyAndTheScreen) {
  const std::uint32_t seed = GetParam();
  SCOPED_TRACE("random play seed " + std::to_string(seed));
  RandomPlayer player(seed, 2500);
  player.Play();
  const Tally& tally = player.Totals();
  // Over a script this long deals keep being finished.
  EXPECT_GE(tally.deals, tally.inputs / 200) << tally.Summary();
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlay, ::testing::Values(1u, 2u, 3u, 4u),
                         [](const auto& info) { return "seed" + std::to_string(info.param); });

// The long run: BLACKJACK_SOAK_INPUTS inputs in all, from seed
// BLACKJACK_SOAK_SEED (default 1000) on, a fresh seed every 100000 inputs.
TEST(RandomPlaySoak, MillionsOfInputs) {
  const char* inputs = std::getenv("BLACKJACK_SOAK_INPUTS");
  if (inputs == nullptr) GTEST_SKIP() << "set BLACKJACK_SOAK_INPUTS to run it";
  const char* first = std::getenv("BLACKJACK_SOAK_SEED");
  long left = std::atol(inputs);
  constexpr long kPerSeed = 100000;
  Tally all;
  for (std::uint32_t seed = first ? static_cast<std::uint32_t>(std::atol(first)) : 1000u; left > 0; ++seed) {
    SCOPED_TRACE("random play seed " + std::to_string(seed));
    RandomPlayer player(seed, std::min(left, kPerSeed));
    player.Play();
    const Tally& t = player.Totals();
    left -= t.inputs;
    all += t;
    EXPECT_GE(t.deals, t.inputs / 200) << t.Summary();
    if (HasFailure()) break;
  }
  std::cout << "random play: " << all.Summary() << "\n";
}

}  // namespace
