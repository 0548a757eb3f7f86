#!/usr/bin/env bash
# Installs what the Windows edition's targets need, when it is missing:
# Debian's mingw-w64 cross compiler for x86_64 (the posix thread model) and
# CMake to build it, Python to pack the zip; with --test also wine64 to run
# what it builds, GoogleTest's sources (built for Windows by
# tests/windows/windows_test.sh), and tmux for the game played under wine.
set -euo pipefail
source "$(dirname "$0")/apt_install.sh"
need=()
command -v x86_64-w64-mingw32-g++-posix >/dev/null || need+=(g++-mingw-w64-x86-64-posix)
command -v cmake >/dev/null || need+=(cmake)
command -v python3 >/dev/null || need+=(python3)
if [ "${1:-}" = --test ]; then
  # wine64 runs the programs; wine gives it its `wine` command.
  command -v wine >/dev/null || need+=(wine64 wine)
  [ -f /usr/src/googletest/CMakeLists.txt ] || need+=(libgtest-dev)
  command -v tmux >/dev/null || need+=(tmux)
fi
install_missing ${need[@]+"${need[@]}"}
