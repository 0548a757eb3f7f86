#!/usr/bin/env bash
# Installs what the build and the tests need, when it is missing.
# With --play, only what building and playing the game need.
set -euo pipefail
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
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages: ${need[*]} (install them with apt-get as root)" >&2
    exit 1
  fi
  echo "Installing ${need[*]}..."
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${need[@]}" >/dev/null
fi
[ "${1:-}" = --play ] || bash "$(dirname "$0")/install-web-deps.sh"
