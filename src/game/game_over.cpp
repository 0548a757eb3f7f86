// Game over and the question of another game.

#include "game/game.h"

namespace game {

void Game::GameOver() {}

}  // namespace game
