// Deal commands and betting.

#include "game/game.h"

namespace game {

void Game::DealCommands() {}

}  // namespace game
