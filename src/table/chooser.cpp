// The card back chooser.

#include "game/game.h"

namespace game {

void Game::ChooseCardBack() {}

}  // namespace game
