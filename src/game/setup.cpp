// Player setup: name, bankroll, pause interval and the mouse choice.

#include "game/game.h"

namespace game {

void Game::PlayerSetup() {}

}  // namespace game
