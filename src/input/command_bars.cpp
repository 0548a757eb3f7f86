// The command bars.

#include "game/game.h"

namespace game {

void Game::DrawSetupBar() {}
void Game::ScanSetupBar() {}
void Game::DrawHand1Bar() {}
void Game::ScanHand1Bar() {}
void Game::DrawHand2Bar() {}
void Game::ScanHand2Bar() {}

}  // namespace game
