// The payoff: each hand settled against the dealer.

#include "game/game.h"

namespace game {

void Game::Payoff() {}

}  // namespace game
