// The shoe: shuffle, burn and dealing.

#include "game/game.h"

namespace game {

void Game::Shuffle() {}
void Game::ShuffleFrame() {}
void Game::BurnCard() {}
void Game::OpeningDeal() {}
void Game::DealCard() {}

}  // namespace game
