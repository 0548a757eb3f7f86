// Card pictures.

#include "game/game.h"

namespace game {

void Game::DrawCard() {}

}  // namespace game
namespace game {
void Game::DrawCardFace(int, int) {}
}  // namespace game
