// The concealment screen: an idle DOS prompt in front of the table, until
// any key or button brings the table back as the game state describes it.

#include "game/game.h"
#include "table/screen_map.h"

using namespace table;

namespace game {
namespace {

// Waits until no mouse button is held.
void WaitForButtonsUp(Game& g) {
  if (!g.MouseActive) return;
  for (g.PollMouse(); g.MouseButton != 0; g.PollMouse()) g.Con().NoteEmptyPoll();
}

// Draws every card of a hand again, each with its travel from the pile.
void RedrawHand(Game& g, int target, int& count) {
  if (count < 1) return;
  const int held = count;
  g.DealTarget = target;
  for (count = 1; count <= held; ++count) g.DrawCard();
  count = held;
}

}  // namespace

void Game::DrawShoeBand() {
  console_.SetColor(kGreen, kGreen);
  console_.BlankRows(kShoeTopRow, kShoeTopRow + 2);
  console_.SetColor(kWhite, CardBackColor);
  for (int row = kShoeTopRow; row <= kShoeTopRow + 2; ++row) PrintAt(row, kShoePileCol, BackPattern);
  console_.SetColor(kWhite, kGreen);
  PrintAt(kShoeRow, kDeckLabelCol, "Deck");
  console_.PrintNumber(static_cast<float>(DeckCount));
  PrintAt(kShoeRow, kBurnLabelCol, "Burn");
  console_.PrintNumber(static_cast<float>(BurnCount));
}

void Game::ConcealScreen() {
  HideMouseCursor();
  console_.SetColor(kLightGrey, kBlack);
  console_.ClearScreen();
  PrintAt(1, 1, "A:\\>");
  console_.SetColor(kBlinkLightGrey, kBlack);
  console_.PrintText("_");
  console_.SetColor(kLightGrey, kBlack);

  // The buttons that called the prompt up are still held: they must not end it.
  WaitForButtonsUp(*this);
  bool clicked = false;
  do {
    Key.clear();
    PollKey();
    PollMouse();
    if (MouseActive && MouseButton != 0) clicked = true;
  } while (Key.empty() && !clicked);
  // The click that ends the prompt is not a command for the phase.
  if (clicked) WaitForButtonsUp(*this);
  Key.clear();

  DrawTable();
  // The pointer comes back only once every card is on the table again.
  HideMouseCursor();
  if (BurnCount >= 1) {
    DrawShoeBand();
    UpdateTotals();
    RedrawHand(*this, 0, DealerCardCount);
    if (DealerCardCount >= 1 && HoleCardShown) {
      // The hole card was turned up: it travels again, face up.
      DecodeCard(DealerCards[1]);
      DrawCardTravel(kDealerCardRow, CardColumn(1));
    }
    RedrawHand(*this, 1, Hand1CardCount);
    RedrawHand(*this, 2, Hand2CardCount);
  }
  UpdateTotals();
  ShowMouseCursor();
}

}  // namespace game
