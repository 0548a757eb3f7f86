// Whole deals through the whole game on the virtual terminal, with no
// pauses: the table, the deal commands, reshuffles, the opening deal, the
// player's and dealer's turns and the payoff, as the game flow runs them.

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <string>

#include "auto_player.h"
#include "console/console.h"
#include "console/virtual_terminal.h"
#include "game/game.h"
#include "input/mouse_kit.h"

namespace {

// A virtual terminal that types the benchmark player's key whenever the game
// waits for one; its fake clock lets every pause pass at once.
class AutoTerminal : public console::VirtualTerminal {
 public:
  const game::Game* game = nullptr;
  long keysTyped = 0;

  void WaitIdle() override {
    if (!KeyWaiting()) {
      Key(bench::NextKey(*game), 0);
      ++keysTyped;
    }
    VirtualTerminal::WaitIdle();
  }
};

struct Table {
  AutoTerminal vt;
  console::Console console{vt};
  input::MouseKit mouse{vt, console};
  game::Game game{console, mouse};

  Table() {
    vt.game = &game;
    game.StartUp();
    game.PauseSeconds = 1;
  }

  void Deal() {
    bench::PrepareDeal(game);
    const long keysBefore = vt.keysTyped;
    if (game.PlayDeal() != game::Game::DealEnd::kNextDeal)
      throw std::runtime_error("the deal did not lead to the next deal");
    // A deal takes a handful of keys; a thousand means the game is stuck.
    if (vt.keysTyped - keysBefore > 1000) throw std::runtime_error("the deal never ended");
  }
};

void BM_WholeDeals(benchmark::State& state) {
  Table table;
  for (auto _ : state) table.Deal();
  state.SetItemsProcessed(state.iterations());
  state.counters["frames/deal"] = benchmark::Counter(
      static_cast<double>(table.vt.Frames()) / static_cast<double>(state.iterations()));
  state.counters["keys/deal"] =
      benchmark::Counter(static_cast<double>(table.vt.keysTyped) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_WholeDeals)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
