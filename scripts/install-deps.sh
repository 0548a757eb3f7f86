#!/usr/bin/env bash
# Installs what the build and the terminal tests need, when it is missing.
# With --play, only what building and playing the game need. The browser
# edition's tools are install-web-deps.sh's: only its targets and `make test`
# install them.
set -euo pipefail
source "$(dirname "$0")/apt_install.sh"
need=()
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
[ -f /usr/include/ncursesw/curses.h ] || need+=(libncurses-dev)
if [ "${1:-}" != --play ]; then
  command -v tmux >/dev/null || need+=(tmux)
  command -v python3 >/dev/null || need+=(python3)
  [ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
  [ -f /usr/include/benchmark/benchmark.h ] || need+=(libbenchmark-dev)
fi
install_missing ${need[@]+"${need[@]}"}
