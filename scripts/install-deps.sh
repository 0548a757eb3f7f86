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
  # The checks of what the build installs and of the manual page.
  command -v desktop-file-validate >/dev/null || need+=(desktop-file-utils)
  command -v appstreamcli >/dev/null || need+=(appstream)
  command -v appstream-util >/dev/null || need+=(appstream-util)
  command -v mandoc >/dev/null || need+=(mandoc)
  # The terminals whose entries the colour tests play: xterm-direct and
  # its kin (ncurses-term), kitty's xterm-kitty (kitty-terminfo).
  infocmp xterm-direct >/dev/null 2>&1 || need+=(ncurses-term)
  infocmp xterm-kitty >/dev/null 2>&1 || need+=(kitty-terminfo)
fi
install_missing ${need[@]+"${need[@]}"}
