// The table: cloth, labels, bets, money line and the message frame.

#include "game/game.h"

namespace game {

void Game::DrawTable() {}
void Game::DrawMessageFrame() {}
void Game::ClearMessageArea() {}

}  // namespace game
