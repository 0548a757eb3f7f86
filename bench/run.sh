#!/usr/bin/env bash
# Runs every benchmark of the game and prints its figures (see RESULTS.md).
# Usage: bench/run.sh BUILD_DIR   (the build holds blackjack, deal_output,
# minimal_curses and deals_benchmark; `make bench` builds them and calls this)
set -euo pipefail
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)

echo "== The real program in tmux at 80x25"
python3 "$here/terminal_bench.py" "$build/blackjack"
echo
echo "== The real program on pseudo-terminals, beside less and a minimal ncursesw program in the same run"
python3 "$here/pty_bench.py" "$build/blackjack" "$build/minimal_curses"
echo
echo "== Bytes sent to the terminal, against the price of each frame's changed cells"
for form in 16 256 direct; do "$build/deal_output" 6 "$form"; done
echo
echo "== Whole deals through the whole game in the virtual terminal"
if [ -x "$build/deals_benchmark" ]; then
  "$build/deals_benchmark" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
else
  echo "deals_benchmark was not built: Google Benchmark (libbenchmark-dev) is missing"
fi
echo
echo "== Instructions per whole deal in the virtual terminal, counted by callgrind"
bash "$here/instructions.sh" "$build"
