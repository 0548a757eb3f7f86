#!/usr/bin/env bash
# Installs what the build and the terminal tests need, when it is missing.
# With --play, only what building and playing the game need; with
# --with-web, the browser edition's packages too (install-web-deps.sh), so
# that `make test` names every missing package at once. The browser
# edition's npm modules are install-web-deps.sh's own.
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
  # The checks of what the build installs and of the manual page (man reads
  # it as a user sees it, mandoc lints it).
  command -v desktop-file-validate >/dev/null || need+=(desktop-file-utils)
  command -v appstreamcli >/dev/null || need+=(appstream)
  command -v appstream-util >/dev/null || need+=(appstream-util)
  command -v mandoc >/dev/null || need+=(mandoc)
  # The terminals whose entries the colour tests play: xterm-direct and
  # its kin (ncurses-term), kitty's xterm-kitty (kitty-terminfo).
  infocmp xterm-direct >/dev/null 2>&1 || need+=(ncurses-term)
  infocmp xterm-kitty >/dev/null 2>&1 || need+=(kitty-terminfo)
  command -v man >/dev/null || need+=(man-db)
  # The terminal tests look for the game's processes (pgrep, ps) and trace
  # how it reads its input (strace).
  command -v pgrep >/dev/null || need+=(procps)
  command -v strace >/dev/null || need+=(strace)
  # The check of the notices the page's font keeps cuts the font down, as the
  # browser edition's build does.
  [ -f /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf ] || need+=(fonts-dejavu-core)
  /usr/bin/python3 -c 'import fontTools' 2>/dev/null || need+=(python3-fonttools)
  /usr/bin/python3 -c 'import brotli' 2>/dev/null || need+=(python3-brotli)
fi
if [ "${1:-}" = --with-web ]; then
  source "$(dirname "$0")/install-web-deps.sh"
  web_needs
fi
install_missing ${need[@]+"${need[@]}"}
