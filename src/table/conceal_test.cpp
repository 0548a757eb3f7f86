/*
 * Checks ConcealScreen, which swaps the table for a bare DOS prompt, waits for a key or a click,
 * then draws the table again from the game's fields. Each test queues its input, and any looks at
 * the prompt, on the fake terminal first, since the call does not return until the prompt has
 * ended. The cells, colours and fields read afterwards show whether the redraw matches the deal
 * and the ending input was used up.
 */
#include <gtest/gtest.h>

#include <functional>

#include "table/screen_map.h"
#include "test_support.h"

using namespace testing_support;
using namespace table;

namespace {

// A deal in progress: the shoe shuffled once, cards on the table.
struct DealGame : TestGame {
  // The numbers make one whole pack: 47 in the shoe, 1 burnt and two hands of 2 are 52. The
  // dealer's first card, the king, is the hole card.
  DealGame() {
    game.BurnCount = 1;
    game.DeckCount = 47;
    game.Bet = 25;
    SetHand(game.DealerCards, game.DealerCardCount, {Spades(13), Hearts(5)});
    SetHand(game.Hand1Cards, game.Hand1CardCount, {Clubs(9), Diamonds(7)});
  }
  // The prompt, then a key that ends it; `whileShown` looks at the prompt.
  void Conceal(std::function<void()> whileShown = [] {}) {
    // The look is queued ahead of the key, so it runs while the prompt is still up. Both must be
    // in the script before the call, which blocks until the key comes.
    vt.At(whileShown);
    vt.Key("a");
    game.ConcealScreen();
  }
};

TEST(ConcealScreen, AnIdleDosPrompt) {
  DealGame t;
  // Without this flag the expectations inside the callback would go unnoticed if it never ran.
  bool seen = false;
  t.Conceal([&] {
    seen = true;
    EXPECT_EQ(t.Text(1, 1, 5), "A:\\>_");
    EXPECT_TRUE(t.Colors(1, 1, 4, kLightGrey, kBlack));
    EXPECT_TRUE(t.Colors(1, 5, 1, kBlinkLightGrey, kBlack)) << "the blinking cursor";
    EXPECT_EQ(t.Text(1, 6, 75), std::string(75, ' '));
    for (int row = 2; row <= 25; ++row) {
      EXPECT_EQ(t.Text(row, 1, 80), std::string(80, ' ')) << row;
      EXPECT_TRUE(t.Colors(row, 1, 80, kLightGrey, kBlack)) << row;
    }
  });
  EXPECT_TRUE(seen);
  EXPECT_EQ(t.game.Key, "") << "the key that ended it is consumed";
  EXPECT_EQ(t.vt.KeysQueued(), 0u);
}

TEST(ConcealScreen, AnArrowKeyEndsItAndIsNotPassedOn) {
  DealGame t;
  t.vt.Key(kUp);
  t.game.ConcealScreen();
  EXPECT_EQ(t.game.Key, "");
  EXPECT_EQ(t.vt.KeysQueued(), 0u);
  EXPECT_EQ(t.Text(1, 1, 6), "Dealer");
}

TEST(ConcealScreen, BeforeTheFirstShuffleThereIsNoShoeBand) {
  TestGame t;
  t.vt.Key("a");
  t.game.ConcealScreen();
  EXPECT_EQ(t.Text(1, 1, 6), "Dealer");
  EXPECT_EQ(t.Text(10, 1, 15), "Player - Hand 1");
  for (int row = 6; row <= 8; ++row) EXPECT_TRUE(t.Colors(row, 1, 80, kGreen, kGreen)) << row;
}

TEST(ConcealScreen, BetweenDealsTheShoeBandComesBack) {
  DealGame t;
  t.game.DealerCardCount = t.game.Hand1CardCount = 0;
  t.Conceal();
  for (int row = 6; row <= 8; ++row) {
    EXPECT_EQ(t.Text(row, 14, 5), " ::: ");
    EXPECT_TRUE(t.Colors(row, 14, 5, kWhite, kRed));
  }
  EXPECT_EQ(t.Text(7, 6, 8), "Deck 47 ");
  EXPECT_EQ(t.Text(7, 20, 7), "Burn 1 ");
  EXPECT_TRUE(t.Colors(2, 1, 80, kGreen, kGreen)) << "no cards";
  EXPECT_TRUE(t.Colors(11, 1, 30, kGreen, kGreen));
}

TEST(ConcealScreen, DuringTheTurnTheHoleCardComesBackFaceDown) {
  DealGame t;
  t.Conceal();
  for (int row = 2; row <= 4; ++row) {
    EXPECT_EQ(t.Text(row, 2, 5), " ::: ");
    EXPECT_TRUE(t.Colors(row, 2, 5, kWhite, kRed));
  }
  // The second card starts at column 6 * 2 - 4 = 8; a card is five cells wide, with one column of
  // cloth before the next.
  EXPECT_EQ(t.Text(2, 8, 5), "♥5███");
  EXPECT_EQ(t.Text(4, 8, 5), "███♥5");
  EXPECT_EQ(t.Text(11, 2, 11), "♣9███ ♦7███");
  EXPECT_EQ(t.Text(13, 2, 11), "███♣9 ███♦7");
  // The face-down king adds nothing, so the dealer shows 5 and not 15; Hand 1 is 9 + 7 = 16.
  EXPECT_EQ(t.Text(1, 42, 3), " 5 ") << "the hole card still does not count";
  EXPECT_EQ(t.Text(10, 42, 4), " 16 ");
  EXPECT_EQ(t.Text(10, 65, 9), "Bet $ 25 ");
  EXPECT_EQ(t.game.DealerCardCount, 2) << "the counts are put back";
  EXPECT_EQ(t.game.Hand1CardCount, 2);
  EXPECT_FALSE(t.game.HoleCardShown);
}

TEST(ConcealScreen, AfterTheDealersTurnTheHoleCardComesBackFaceUp) {
  DealGame t;
  t.game.HoleCardShown = true;
  t.Conceal();
  EXPECT_EQ(t.Text(2, 2, 5), "♠K███");
  EXPECT_EQ(t.Text(3, 2, 5), "█████");
  EXPECT_EQ(t.Text(4, 2, 5), "███♠K");
  EXPECT_TRUE(t.Colors(2, 2, 2, kBlack, kLightGrey));
  EXPECT_TRUE(t.Colors(3, 2, 5, kLightGrey, kGreen));
  EXPECT_EQ(t.Text(1, 42, 4), " 15 ");
  EXPECT_TRUE(t.game.HoleCardShown);
  for (int row = 6; row <= 8; ++row) EXPECT_TRUE(t.Colors(row, 14, 5, kWhite, kRed)) << "the pile at rest";
}

TEST(ConcealScreen, AfterASplitHand2ComesBackWithItsPanel) {
  DealGame t;
  TestGame::SetHand(t.game.Hand1Cards, t.game.Hand1CardCount, {Hearts(8), Clubs(3)});
  // 8 + 10 + 2 gives the count of 20 expected below. The ten's label takes three cells, so two
  // blocks stand beside it where the other cards have three.
  TestGame::SetHand(t.game.Hand2Cards, t.game.Hand2CardCount, {Spades(8), Diamonds(10), Hearts(2)});
  t.game.SplitFlag = true;
  t.game.Hand2Bet = 25;
  t.Conceal();
  EXPECT_EQ(t.Text(14, 1, 15), "Player - Hand 2");
  EXPECT_EQ(t.Text(14, 35, 11), "Count = 20 ");
  EXPECT_EQ(t.Text(14, 65, 9), "Bet $ 25 ");
  EXPECT_EQ(t.Text(15, 2, 17), "♠8███ ♦10██ ♥2███");
  EXPECT_EQ(t.Text(17, 2, 17), "███♠8 ██♦10 ███♥2");
  EXPECT_EQ(t.Text(11, 2, 11), "♥8███ ♣3███");
  EXPECT_EQ(t.game.Hand2CardCount, 3);
  EXPECT_EQ(t.game.DealTarget, 2) << "left at the last hand redrawn";
}

// The mouse: the press that calls the prompt up, and the one that ends it,
// are used up whole.
struct MouseDealGame : DealGame {
  MouseDealGame() {
    vt.SetMouseAvailable(true);
    game.MouseActive = true;
  }
  bool PromptShown() const { return Text(1, 1, 5) == "A:\\>_"; }
};

TEST(ConcealScreen, TheButtonsThatCalledItUpDoNotEndIt) {
  MouseDealGame t;
  t.vt.Mouse(12, 50, true, true, false, 0);  // both buttons, still held
  t.vt.KeyWaiting();
  t.game.PollMouse();
  ASSERT_EQ(t.game.MouseButton, 3);
  // Each look adds 1 if the prompt is up. Delays run from the event before: a look after 5
  // seconds, the release 5 later, another look 5 after that. A total of 2 means the prompt
  // outlasted both the hold and the release.
  int checks = 0;
  t.vt.At([&] { checks += t.PromptShown(); }, 5);
  t.vt.Mouse(12, 50, false, false, false, 5);  // let go
  t.vt.At([&] { checks += t.PromptShown(); }, 5);
  t.vt.Key("a");
  t.game.ConcealScreen();
  EXPECT_EQ(checks, 2) << "the prompt stayed while the buttons were held and after";
  EXPECT_TRUE(t.vt.ScriptDone());
  EXPECT_EQ(t.Text(1, 1, 6), "Dealer");
}

TEST(ConcealScreen, TheClickThatEndsItIsNotACommand) {
  MouseDealGame t;
  bool heldWithPrompt = false;
  t.vt.Mouse(12, 50, true);  // a left click over the bar's place
  // Looks 5 seconds into the press, before the release is due; a table redrawn on the press itself
  // would fail here.
  t.vt.At([&] { heldWithPrompt = t.PromptShown(); }, 5);
  t.vt.Mouse(12, 50, false, false, false, 5);
  t.game.ConcealScreen();
  EXPECT_TRUE(heldWithPrompt) << "no redraw while the button is held";
  EXPECT_TRUE(t.vt.ScriptDone()) << "returned only after the release";
  // Both fields must be empty on return, or the caller could take the click for a command.
  EXPECT_EQ(t.game.MouseButton, 0);
  EXPECT_EQ(t.game.Key, "");
  EXPECT_EQ(t.Text(1, 1, 6), "Dealer");
  EXPECT_TRUE(t.console.GetScreen().PointerShown()) << "the pointer is back with the table";
}

TEST(ConcealScreen, ThePointerStaysHiddenUntilTheTableIsBack) {
  MouseDealGame t;
  // Shown first, so that finding it hidden at the prompt proves ConcealScreen hid it.
  t.game.ShowMouseCursor();
  bool hidden = false;
  t.vt.At([&] { hidden = !t.console.GetScreen().PointerShown(); });
  t.vt.Key("a");
  int framesWithPointer = 0;
  t.vt.onFrame = [&](const console::Screen& screen, console::Pace) { framesWithPointer += screen.PointerShown(); };
  t.game.ConcealScreen();
  EXPECT_TRUE(hidden);
  EXPECT_EQ(framesWithPointer, 0) << "hidden while the cards travel back";
  EXPECT_TRUE(t.console.GetScreen().PointerShown());
}

}  // namespace
