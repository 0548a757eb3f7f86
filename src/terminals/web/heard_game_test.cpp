// Whole games as a player who listens hears them on the page: every
// announcement with the screen shown when it is heard, played by a player
// who splits, doubles and hits, through the web terminal.

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/cp437.h"
#include "game/game.h"
#include "input/mouse_kit.h"
#include "table/screen_map.h"
#include "terminals/web/web_terminal.h"

namespace console {
namespace {

struct Heard {
  std::string words;
  std::vector<std::string> rows;  // the screen when heard, rows 1 to 25
};

// The page of a player who plays by what the screen shows: the setup, then
// a split when the two cards pair, a double on 10 or 11, hits below 17, a
// stand from 17 up, `deals` deals and then the end.
struct ListeningPage : WebPage {
  std::vector<std::uint32_t> cells = std::vector<std::uint32_t>(kRows * kCols, ' ');
  std::vector<Heard> heard;
  std::deque<std::string> keys;
  double now = 0;
  int deals = 0;
  int dealsLeft = 0;
  int setupStep = 0;
  WebTerminal* terminal = nullptr;

  std::string Row(int row) const {
    std::string text;
    for (int col = 1; col <= kCols; ++col) {
      const char32_t cp = cells[(row - 1) * kCols + col - 1] & 0x1fffff;
      text += cp < 128 ? static_cast<char>(cp) : '#';
    }
    return text;
  }
  std::string Screen() const {
    std::string text;
    for (int row = 1; row <= kRows; ++row) text += Row(row) + "\n";
    return text;
  }
  int CountOf(const std::string& label) const {
    for (int row = 9; row <= 17; ++row) {
      const std::string line = Row(row);
      if (line.find(label) == std::string::npos) continue;
      std::smatch m;
      if (std::regex_search(line, m, std::regex("Count = *([0-9]+)"))) return std::stoi(m[1]);
    }
    return 0;
  }
  // The cards' top row of the hand labelled `label`: a card every 6 columns.
  std::string CardsOf(const std::string& label) const {
    for (int row = 9; row <= 17; ++row)
      if (Row(row).find(label) != std::string::npos) return Row(row + 1);
    return "";
  }
  // Two cards only, and of one rank.
  bool Pair() const {
    const std::string cards = CardsOf("Hand 1");
    return cards.size() > 14 && cards[13] == ' ' && cards.substr(2, 2) == cards.substr(8, 2);
  }
  bool TwoCards() const {
    const std::string cards = CardsOf("Hand 1");
    return cards.size() > 14 && cards[7] != ' ' && cards[13] == ' ';
  }
  std::string lastScreen;
  int sameScreen = 0;
  std::string Next() {
    const std::string screen = Screen();
    sameScreen = screen == lastScreen ? sameScreen + 1 : 0;
    lastScreen = screen;
    if (sameScreen > 50) throw std::runtime_error("the game takes no key here:\n" + screen);
    const auto has = [&](const char* text) { return screen.find(text) != std::string::npos; };
    if (has("play again? (Y/N)")) return "n";
    if (has("STRIKE ANY KEY")) return " ";
    if (has("Hand 2 action")) return CountOf("Hand 2") < 17 ? "h" : "\r";
    if (has("Hand 1 action")) {
      const int count = CountOf("Hand 1");
      if (Pair()) return "s";
      if (TwoCards() && (count == 10 || count == 11)) return "d";
      return count < 17 ? "h" : "\r";
    }
    if (has("New bet = ?")) return "25\r";
    if (has("choose command")) {
      if (dealsLeft-- <= 0) return "q";
      return deals++ == 0 ? "b" : "\r";
    }
    static const char* const kSetup[] = {"Ann\r", "500\r", "1", "y", "n", "n"};
    if (setupStep < 6) return kSetup[setupStep++];
    throw std::runtime_error("no prompt the player knows:\n" + screen);
  }

  void Wait(double milliseconds) override {
    if (milliseconds >= 0) {
      now += milliseconds;
      return;
    }
    for (const char c : Next()) terminal->OnKey(c == '\r' ? "Enter" : std::string(1, c), false, false, false);
  }
  void Sleep(double milliseconds) override { now += milliseconds; }
  void Draw(const std::uint32_t* drawn, bool) override { cells.assign(drawn, drawn + kRows * kCols); }
  double NowMilliseconds() override { return now; }
  double SecondsSinceMidnight() override { return 0; }
  void SetTyping(TypedText) override {}
  void Announce(std::string_view utf8) override {
    Heard h{std::string(utf8), {}};
    for (int row = 1; row <= kRows; ++row) h.rows.push_back(Row(row));
    heard.push_back(std::move(h));
  }
};

std::vector<Heard> HearGame(double seed, int deals) {
  ListeningPage page;
  WebTerminal terminal(page);
  page.terminal = &terminal;
  page.dealsLeft = deals;
  Console console(terminal);
  input::MouseKit mouse(terminal, console);
  game::Game game(console, mouse);
  game.ShoeSeed = seed;
  game.Run();
  return std::move(page.heard);
}

// A game of seed 4 has a double, a split, busts of the player and of the
// dealer in eight deals, and ends.
class HeardGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { heard_ = new std::vector<Heard>(HearGame(4, 8)); }
  static void TearDownTestSuite() { delete heard_; }
  static const std::vector<Heard>& heard() { return *heard_; }
  static std::string Listing() {
    std::string all;
    for (const Heard& h : heard()) all += h.words + "\n";
    return all;
  }
  static bool Has(const Heard& h, const char* text) { return h.words.find(text) != std::string::npos; }
  static std::vector<Heard>* heard_;
};
std::vector<Heard>* HeardGame::heard_ = nullptr;

TEST_F(HeardGame, CoversASplitADoubleAndBusts) {
  std::string all = Listing();
  for (const char* event : {"splits the pair", "for double", "Ann has busted", "Dealer has busted"})
    EXPECT_NE(all.find(event), std::string::npos) << event << " in\n" << all;
}

// What waits is heard last: a prompt heard with something after it was a
// prompt that no longer waited.
TEST_F(HeardGame, APromptIsTheLastWordOfWhatIsHeard) {
  const std::regex prompt("(action - Hit, ENTER=stand, Double(, Split)?|ENTER=same bet, Quit)(.*)");
  for (const Heard& h : heard()) {
    std::smatch m;
    if (std::regex_search(h.words, m, prompt)) {
      EXPECT_EQ(m[3].str(), "") << h.words;
    }
  }
}

// Each sentence ends before the next starts, and none is said twice in
// one breath.
TEST_F(HeardGame, SentencesAreNotRunOnNorSaidTwice) {
  const std::regex runOn("[A-Za-z0-9] (Dealer - \\$|Shoe:|Hand [12] result:|Dealer result:|Ann, Hand|Dealer:)");
  for (const Heard& h : heard()) {
    EXPECT_FALSE(std::regex_search(h.words, runOn)) << h.words;
    for (const char* told : {"Shoe:", "Dealer - $", "Ann, Hand 1:", "Ann, Hand 2:", "Dealer:"}) {
      const size_t first = h.words.find(told);
      if (first != std::string::npos) {
        EXPECT_EQ(h.words.find(told, first + 1), std::string::npos) << h.words;
      }
    }
  }
}

// The shoe's figures as heard are those shown, and every change shown is
// told by the next announcement.
TEST_F(HeardGame, TheShoeIsToldWhenItChangesAndAsItShows) {
  const std::regex shown("Deck +([0-9]+) +::: +Burn +([0-9]+)");
  const std::regex told("Shoe: Deck ([0-9]+), Burn ([0-9]+)");
  std::string pending;
  int changes = 0;
  std::string lastShown;
  for (const Heard& h : heard()) {
    std::smatch s, t;
    const std::string row = h.rows[6];
    const std::string now = std::regex_search(row, s, shown) ? s[1].str() + "/" + s[2].str() : "";
    if (std::regex_search(h.words, t, told)) {
      const std::string heardFigure = t[1].str() + "/" + t[2].str();
      EXPECT_EQ(heardFigure, now) << h.words;
      pending.clear();
    } else {
      EXPECT_EQ(pending, "") << "the shoe showed " << pending << " untold; then heard: " << h.words;
      pending.clear();
    }
    if (!now.empty() && now != lastShown && !std::regex_search(h.words, t, told)) pending = now;
    if (now != lastShown) ++changes;
    lastShown = now;
  }
  EXPECT_GT(changes, 20);
}

// After the payoff every marker beside a hand and the dealer is heard.
TEST_F(HeardGame, TheResultMarkersAreHeard) {
  int payoffs = 0;
  for (const Heard& h : heard()) {
    if (!Has(h, "STRIKE ANY KEY")) continue;
    ++payoffs;
    const struct {
      int row;
      const char* who;
    } markers[] = {{table::kDealerMarkerRow, "Dealer"}, {table::kHand1MarkerRow, "Hand 1"}, {table::kHand2MarkerRow, "Hand 2"}};
    int shown = 0;
    for (const auto& marker : markers) {
      std::smatch m;
      const std::string row = h.rows[static_cast<size_t>(marker.row - 1)];
      if (!std::regex_search(row, m, std::regex("<- +(Win|Lose) \\$ ([0-9]+)|<- Push"))) continue;
      ++shown;
      const std::string words = std::string(marker.who) + " result: " +
                                (m[1].matched ? m[1].str() + " $ " + m[2].str() : std::string("Push"));
      EXPECT_TRUE(Has(h, words.c_str())) << words << " in " << h.words;
    }
    EXPECT_GE(shown, 2) << h.words;
  }
  EXPECT_EQ(payoffs, 8);
}

// A split is heard as one, with Hand 2's first card, at the first pause.
TEST_F(HeardGame, ASplitIsHeardWithBothHands) {
  int splits = 0;
  for (const Heard& h : heard()) {
    if (!Has(h, "splits the pair into Hand 1 and Hand 2.")) continue;
    ++splits;
    EXPECT_TRUE(std::regex_search(h.words, std::regex("Ann, Hand 2: [a-z]+ of [a-z]+, count [0-9]+\\."))) << h.words;
  }
  EXPECT_EQ(splits, 1);
}
}  // namespace
}  // namespace console
