#!/usr/bin/env bash
# Builds the page and runs the browser tests against it.
# Usage: run.sh WEB_TWIN
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
make -C "$root" --no-print-directory web JOBS="${JOBS:-2}" >/dev/null
export WEB_TWIN=$1
cd "$here"
exec node --test --test-concurrency=1 ./*_test.mjs
