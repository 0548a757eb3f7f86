#!/usr/bin/env bash
# The Windows edition's tests under wine: the unit tests cross-built for
# Windows (the console's input records, the ANSI screen writer, the pointer,
# the size message, the console services) and a deal played in tmux on
# wine's console, with the terminal checked after Q and Ctrl-C. wine keeps
# its prefix in the build folder, made once, with no display.
#
# Usage: tests/windows/windows_test.sh [BUILD-FOLDER]   (default build-windows)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/../.." && pwd)
out=$(realpath -m "${1:-$SRC/build-windows}")
root=$out/root
jobs=$(nproc 2>/dev/null || echo 2)
jobs=$(( jobs > 4 ? 4 : jobs ))

bash "$SRC/scripts/install-windows-deps.sh" --test
cross=(-DCMAKE_TOOLCHAIN_FILE="$SRC/cmake/mingw-w64-x86_64.cmake" -DBLACKJACK_WINDOWS_ROOT="$root")
# GoogleTest from the sources Debian ships, built once into the root.
if [ ! -f "$root/lib/libgtest.a" ]; then
  echo "Building GoogleTest for Windows..."
  cmake -S /usr/src/googletest -B "$out/googletest" "${cross[@]}" -DCMAKE_BUILD_TYPE=Release -DBUILD_GMOCK=OFF \
    -DCMAKE_INSTALL_PREFIX="$root" >/dev/null
  cmake --build "$out/googletest" -j "$jobs" >/dev/null
  cmake --install "$out/googletest" >/dev/null
fi
cmake -S "$SRC" -B "$out/game" "${cross[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$out/game" -j "$jobs" --target blackjack blackjack_tests inject_records crash_restore

export WINEPREFIX="$out/wine" WINEDEBUG=-all WINEARCH=win64
# No Mono and no Gecko: the game needs neither, and their installers would
# ask for a display; no debugger on a crash, which would retitle the
# console the crash test reads.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
unset DISPLAY WAYLAND_DISPLAY
# This prefix's wine server ends with the tests, however they end.
trap 'wineserver -k 2>/dev/null || true' EXIT
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  echo "Making wine's prefix in $WINEPREFIX..."
  wineboot --init </dev/null >/dev/null 2>&1 || true
  wineserver -w
fi
wine "$out/game/blackjack_tests.exe" --gtest_brief=1 </dev/null

# The game under wine, started by a runner that knows the build folder.
runner="$out/run-blackjack"
printf '#!/bin/sh\nexec wine %q "$@"\n' "$out/game/blackjack.exe" >"$runner"
chmod +x "$runner"
crasher="$out/run-crash-restore"
printf '#!/bin/sh\nexec wine %q "$@"\n' "$out/game/crash_restore.exe" >"$crasher"
chmod +x "$crasher"
python3 "$SRC/tests/windows/wine_play_test.py" "$runner" "$out/game/inject_records.exe" "$crasher"
