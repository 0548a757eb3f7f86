// A click counts once wherever a click counts, whether it is slow (the
// press held while the game polls) or quick (press and release arriving
// together, as over ssh or from a touchpad tap).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "deal_fixture.h"
#include "table/screen_map.h"
#include "test_support.h"

using namespace testing_support;
using namespace table;

namespace {

// Gives one click two forms, so the same play can run with either. The quick form is a single
// scripted event; the slow one is a press and a separate release 0.1 later, which leaves the
// button down for the polls in between.
struct MouseGame : TestGame {
  explicit MouseGame(bool quick) : quick(quick) {
    vt.SetMouseAvailable(true);
    game.MouseActive = true;
  }
  // A click with these buttons on a cell, a while after the last input.
  void Click(int row, int col, bool left = true, bool right = false, bool middle = false) {
    if (quick) {
      vt.QuickClick(row, col, left, right, middle);
    } else {
      vt.Mouse(row, col, left, right, middle);
      vt.Mouse(row, col, false, false, false, 0.1);
    }
  }
  std::string WaitForBarCommand(void (game::Game::*scan)()) {
    game.WaitForBarCommand(scan);
    return game.Key;
  }
  bool quick;
};

// The play function scripts its input first, then runs the game code that consumes it and checks
// the outcome.
struct Place {
  const char* where;
  std::function<void(MouseGame&)> play;
};

const Place kPlaces[] = {
    {"the setup bar",
     [](MouseGame& t) {
       t.game.DrawTable();
       t.StackShoe({Hearts(2), Hearts(3), Hearts(4), Hearts(5), Hearts(6), Hearts(7), Hearts(8),
                    Hearts(9), Hearts(10), Clubs(2), Clubs(3), Clubs(4), Clubs(5), Clubs(6), Clubs(7),
                    Clubs(8), Clubs(9), Clubs(10), Spades(2), Spades(3)});
       t.game.BurnCount = 1;
       t.game.LastBet = 25;
       // Column 65 lies in ENTER (63 to 69), so the scan gives "\r" and LastBet, 25, becomes the
       // bet.
       t.Click(12, 65);  // ENTER: the same bet
       t.game.DealCommands();
       EXPECT_EQ(t.game.Key, "\r");
       EXPECT_EQ(t.game.Bet, 25);
     }},
    {"each bar, once per click",
     [](MouseGame& t) {
       const struct {
         void (game::Game::*draw)();
         void (game::Game::*scan)();
         int col;
         const char* key;
       } bars[] = {
           {&game::Game::DrawSetupBar, &game::Game::ScanSetupBar, 50, "B"},
           {&game::Game::DrawHand1Bar, &game::Game::ScanHand1Bar, 72, "S"},
           {&game::Game::DrawHand2Bar, &game::Game::ScanHand2Bar, 53, "H"},
       };
       for (const auto& bar : bars) {
         (t.game.*bar.draw)();
         t.Click(12, bar.col);
         t.Click(12, bar.col);
         // The Z marks the end of the clicks. A lost click would bring it one wait too early, and
         // a click counted twice would put the bar's key in its place.
         t.vt.Key("Z");
         EXPECT_EQ(t.WaitForBarCommand(bar.scan), bar.key);
         EXPECT_EQ(t.WaitForBarCommand(bar.scan), bar.key) << "the second click";
         EXPECT_EQ(t.WaitForBarCommand(bar.scan), "Z") << "and no third";
       }
     }},
    {"both buttons in Hand 1's turn",
     [](MouseGame& t) {
       Lay(t, {Spades(9), Hearts(7)}, {Clubs(10), Diamonds(2)}, {Hearts(3)});
       // Adds 1 for each look that finds the concealment screen. The first look should find it and
       // the second, after the key "a", should not; a click acted on twice would make the sum 2.
       int concealed = 0;
       t.Click(12, 50, true, true);
       t.vt.At([&] { concealed += t.Text(1, 1, 5) == "A:\\>_"; }, 1);
       t.vt.Key("a");  // the table again
       t.vt.At([&] { concealed += t.Text(1, 1, 5) == "A:\\>_"; }, 1);
       t.vt.Key(kEnter);  // stands
       t.game.PlayHand1();
       EXPECT_EQ(concealed, 1) << "the concealment screen, once";
       EXPECT_EQ(t.game.Hand1CardCount, 2);
     }},
    {"the HIT field of Hand 1",
     [](MouseGame& t) {
       // Two further cards are laid out, so a click taken twice could draw again and leave a count
       // of 4.
       Lay(t, {Spades(9), Hearts(7)}, {Clubs(10), Diamonds(2)}, {Hearts(3), Hearts(2)});
       t.Click(kHand1MarkerRow, 50);  // HIT
       t.vt.Key(kEnter);
       t.game.PlayHand1();
       EXPECT_EQ(t.game.Hand1CardCount, 3) << "one card for one click";
     }},
    {"the card back chooser",
     [](MouseGame& t) {
       // The three clicks are queued before the chooser starts, and the colour, design and final
       // "Y" show that they were taken one after the other.
       t.Click(3, 10);   // the blue sample
       t.Click(18, 22);  // the eighth preview
       t.Click(23, 44);  // Yes
       t.game.ChooseCardBack();
       EXPECT_EQ(t.game.CardBackColor, kBlue);
       EXPECT_EQ(t.game.CardBackDesign, 8);
       EXPECT_EQ(t.game.Key, "Y");
     }},
    {"the payoff's wait",
     [](MouseGame& t) {
       Lay(t, {Spades(10), Hearts(8)}, {Clubs(10), Diamonds(9)});
       // Payoff is called directly, without a hand played before it, so the test sets this state
       // itself.
       t.game.HoleCardShown = true;
       t.Click(5, 5);
       t.game.Payoff();
       EXPECT_EQ(t.game.PlayerBank, 510);
       EXPECT_EQ(t.game.Hand1CardCount, 0);
     }},
    {"the concealment screen",
     [](MouseGame& t) {
       Lay(t, {Spades(10), Hearts(8)}, {Clubs(10), Diamonds(9)});
       // This cell is inside the first field of the bars. A press still standing after the return
       // would be read by the next scan as a command.
       t.Click(12, 50);
       t.game.ConcealScreen();
       EXPECT_EQ(t.Text(1, 1, 6), "Dealer") << "the table is back";
       EXPECT_EQ(t.game.Key, "");
       EXPECT_FALSE(t.vt.Mouse().left) << "the click that ended it is used up";
     }},
};

TEST(Clicks, CountOnceWhereverAClickCounts) {
  // Seven places in two forms make fourteen runs, each on a new game, with the trace naming the
  // one that failed.
  for (bool quick : {false, true}) {
    for (const Place& place : kPlaces) {
      SCOPED_TRACE(std::string(quick ? "a quick click on " : "a slow click on ") + place.where);
      MouseGame t(quick);
      // A lost click leaves the game waiting after the script has run out, which throws. Catching
      // it here records a failure and lets the remaining places run.
      try {
        place.play(t);
      } catch (const console::ScriptExhausted&) {
        ADD_FAILURE() << "the click was lost: the game still waits";
      }
    }
  }
}

}  // namespace
