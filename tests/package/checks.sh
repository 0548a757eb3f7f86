# Sourced by the tests of how the game is built, released and installed: a
# scratch folder removed at the end, and checks that each print PASS or FAIL
# and add up to the test's status (finish).
set -euo pipefail
SRC=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
failures=0
# check DESCRIPTION CONDITION: the condition is a shell command, evaluated.
check() {
  if eval "$2"; then echo "PASS $1"; else echo "FAIL $1"; failures=$((failures + 1)); fi
}
finish() {
  echo "$failures failed"
  [ "$failures" = 0 ]
}
