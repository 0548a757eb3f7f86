#!/usr/bin/env bash
# Instructions per whole deal, counted by callgrind: DEALS deals and twice
# DEALS from the same fixed shoe, each run counting only its deals; the
# difference divided by DEALS is one deal, with the start-up and the first
# shuffle left out. A count, not a time: the load on the machine does not
# change it.
# Usage: bench/instructions.sh BUILD_DIR [DEALS]
set -euo pipefail
build=${1:-build}
deals=${2:-100}
goal=75000

if ! command -v valgrind >/dev/null; then
  echo "skipped: valgrind is not installed (apt-get install valgrind)"
  exit 0
fi
if [ ! -x "$build/deal_instructions" ]; then
  echo "skipped: deal_instructions was not built (valgrind/callgrind.h is missing)"
  exit 0
fi

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
count() {
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$out/$1.out" \
    "$build/deal_instructions" "$1" >"$out/$1.log" 2>&1
  awk '/^totals:/ {print $2}' "$out/$1.out"
}
one=$(count "$deals")
two=$(count $((2 * deals)))
per=$(( (two - one) / deals ))
echo "instructions for $deals deals: $one; for $((2 * deals)): $two"
echo "instructions per deal: $per (goal: at most $goal)"
