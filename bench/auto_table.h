#pragma once
// A whole game on the virtual terminal, played by the benchmarks' player:
// the player types a key only when the game waits for one, and the fake
// clock lets every pause pass at once.

#include <optional>
#include <stdexcept>

#include "auto_player.h"
#include "console/console.h"
#include "terminals/virtual/virtual_terminal.h"
#include "game/game.h"
#include "input/mouse_kit.h"

namespace bench {

class AutoTerminal : public console::VirtualTerminal {
 public:
  const game::Game* game = nullptr;
  long keysTyped = 0;

  void WaitIdle() override {
    if (!KeyWaiting()) {
      TypeNow(NextKey(*game));
      ++keysTyped;
    }
    VirtualTerminal::WaitIdle();
  }
};

struct AutoTable {
  AutoTerminal vt;
  console::Console console{vt};
  input::MouseKit mouse{vt, console};
  game::Game game{console, mouse};

  // Without a seed the shoe follows the clock, as for a player.
  explicit AutoTable(std::optional<double> seed = std::nullopt) {
    vt.game = &game;
    game.ShoeSeed = seed;
    game.StartUp();
    game.PauseSeconds = 1;
  }

  void Deal() {
    PrepareDeal(game);
    const long keysBefore = vt.keysTyped;
    if (game.PlayDeal() != game::Game::DealEnd::kNextDeal)
      throw std::runtime_error("the deal did not lead to the next deal");
    // A deal takes a handful of keys; a thousand means the game is stuck.
    if (vt.keysTyped - keysBefore > 1000) throw std::runtime_error("the deal never ended");
  }
};

}  // namespace bench
