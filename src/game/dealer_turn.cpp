// The dealer's turn.

#include "game/game.h"

namespace game {

void Game::DealerTurn() {}

}  // namespace game
