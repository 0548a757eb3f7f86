// The player's turn: Hand 1 and, after a split, Hand 2.

#include "game/game.h"

namespace game {

void Game::PlayHand1() {}
void Game::PlayHand2() {}

}  // namespace game
