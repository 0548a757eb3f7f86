// Whole deals on the virtual terminal for callgrind: counts the machine
// instructions of the deals alone, a figure that a busy machine does not
// move. The deals are the benchmarks' (bench/auto_table.h) from a fixed
// shoe, so every run plays the same cards.
//
// Usage: valgrind --tool=callgrind --instr-atstart=no deal_instructions DEALS
// Instrumentation is switched on just before the first deal and off after
// the last; bench/instructions.sh runs DEALS and twice DEALS and divides the
// difference, which leaves out the start-up and the first deal's shuffle.

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstdlib>

#include "auto_table.h"

int main(int argc, char** argv) {
  const long deals = argc > 1 ? std::atol(argv[1]) : 100;
  bench::AutoTable table(20261221.0);
  CALLGRIND_START_INSTRUMENTATION;
  for (long i = 0; i < deals; ++i) table.Deal();
  CALLGRIND_STOP_INSTRUMENTATION;
  std::printf("%ld deals, %ld keys, %d frames\n", deals, table.vt.keysTyped, table.vt.Frames());
  return 0;
}
