// Game over: who ran out of money, and the question of another game.

#include "game/game.h"
#include "table/screen_map.h"

using namespace table;

namespace game {

void Game::GameOver() {
  ClearMessageArea();
  Con().MoveCursor(kMessageRow, kMessageCol);
  Con().SetColor(kWhite, kGreen);
  if (PlayerBank <= 0) SayText(PlayerName + " is out of money - Dealer wins the game!");
  if (DealerBank <= 0) SayText("Dealer is out of money - " + PlayerName + " wins the game!");
  // Clicks mean nothing here: only the keys Y and N answer.
  AskYesOrNo(kMessageLine, kMessageCol, " Do you wish to play again? (Y/N) : ");
}

}  // namespace game
