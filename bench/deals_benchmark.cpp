// Whole deals through the whole game on the virtual terminal, with no
// pauses: the table, the deal commands, reshuffles, the opening deal, the
// player's and dealer's turns and the payoff, as the game flow runs them.

#include <benchmark/benchmark.h>

#include "auto_table.h"

namespace {

void BM_WholeDeals(benchmark::State& state) {
  bench::AutoTable table;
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
