#!/usr/bin/env bash
# The Makefile keeps each target to what it needs: plain `make` installs the
# terminal game's tools but not the browser's (no npm, no Emscripten), `make
# test` installs the browser's before the tests that use them, and `make
# play` shows the build's progress without a line for every folder the
# build's own make enters.
#
# Usage: tests/package/make_test.sh
source "$(dirname "$0")/checks.sh"
# The makes here are a user's, not part of the make that may run this test.
unset MAKEFLAGS MFLAGS MAKELEVEL

# A copy of the sources without the tests' npm modules, and tools that only
# say they were called: npm (the web tools' install) and cmake.
(cd "$SRC" && git ls-files -z | xargs -0 cp --parents -t "$WORK" 2>/dev/null || tar -cf - --exclude=./build\* --exclude=node_modules . | tar -C "$WORK" -xf -)
mkdir -p "$WORK/bin"
for tool in npm cmake; do
  printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n' "$tool" "$WORK" >"$WORK/bin/$tool"
  chmod +x "$WORK/bin/$tool"
done
rm -rf "$WORK/tests/web/node_modules"
PATH="$WORK/bin:$PATH" make -C "$WORK" BUILD="$WORK/build" >"$WORK/make.log" 2>&1 || { cat "$WORK/make.log"; exit 1; }
check "plain make configures and builds" 'grep -q "^cmake --build" "$WORK/calls"'
check "plain make installs no browser tools (no npm ci)" '! grep -q "^npm" "$WORK/calls"'
check "make test installs the browser tools before the tests" \
  'make -n -C "$WORK" test BUILD="$WORK/build" | grep -B100 ctest | grep -q install-web-deps.sh'

# make play with the real tools: the progress, not make's folder lines.
(cd "$WORK" && make play BUILD="$WORK/play" ARGS=--version JOBS=4) </dev/null >"$WORK/play.log" 2>&1 || { cat "$WORK/play.log"; exit 1; }
check "make play prints the build's progress" 'grep -q "Built target blackjack" "$WORK/play.log"'
check "make play prints no Entering/Leaving directory lines" '! grep -qE "(Entering|Leaving) directory" "$WORK/play.log"'
check "make play runs the game" 'grep -q "^blackjack [0-9]" "$WORK/play.log"'
finish
