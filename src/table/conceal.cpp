// The concealment screen.

#include "game/game.h"

namespace game {

void Game::ConcealScreen() {}

}  // namespace game
