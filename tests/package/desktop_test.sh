#!/usr/bin/env bash
# The menu entry as a desktop opens it: installed, launched with gtk-launch
# (as a menu launches an entry, by its id) on an X server of its own (Xvfb),
# with xterm as x-terminal-emulator at its default size. The window it opens
# is at least 80x25 (xwininfo gives xterm's size in cells), the game in it
# shows its first screen rather than asking for a larger window, and a
# screenshot of it is left in the output folder. The X server's end closes
# the terminal and the game with it.
#
# Usage: tests/package/desktop_test.sh [OUTPUT-FOLDER]   (BLACKJACK_DISPLAY, default :8301)
source "$(dirname "$0")/checks.sh"
source "$SRC/scripts/apt_install.sh"
out=$(realpath -m "${1:-$SRC/build-deb}")
display=${BLACKJACK_DISPLAY:-:8301}
ID=io.github.blackjack_developers.blackjack
need=()
command -v Xvfb >/dev/null || need+=(xvfb)
command -v xterm >/dev/null || need+=(xterm)
command -v xwininfo >/dev/null || need+=(x11-utils)
command -v gtk-launch >/dev/null || need+=(libgtk-3-bin)
command -v convert >/dev/null && convert -version 2>/dev/null | grep -q ImageMagick || need+=(imagemagick)
install_missing ${need[@]+"${need[@]}"}

cmake -S "$SRC" -B "$WORK/build" -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX="$WORK/usr" >"$WORK/build.log" 2>&1 &&
  cmake --build "$WORK/build" -j 4 --target blackjack >>"$WORK/build.log" 2>&1 &&
  cmake --install "$WORK/build" >>"$WORK/build.log" 2>&1 || { tail -n 20 "$WORK/build.log"; exit 1; }
# xterm is the default terminal here, whatever this machine's is
# (BLACKJACK_X_TERMINAL names another one that is installed).
mkdir -p "$WORK/bin"
ln -s "$(command -v "${BLACKJACK_X_TERMINAL:-xterm}")" "$WORK/bin/x-terminal-emulator"

Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$WORK/xvfb.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true; rm -rf "$WORK"' EXIT
for _ in $(seq 100); do xwininfo -display "$display" -root >/dev/null 2>&1 && break; sleep 0.1; done
export DISPLAY=$display XDG_DATA_DIRS="$WORK/usr/share" PATH="$WORK/bin:$WORK/usr/games:$PATH" HOME="$WORK" LANG=C.UTF-8
# No resources of this machine's user: xterm as it comes.
export XENVIRONMENT=/dev/null XAPPLRESDIR=/nonexistent
gtk-launch "$ID" >"$WORK/launch.log" 2>&1 &
window=""
for _ in $(seq 100); do
  window=$(xwininfo -root -tree 2>/dev/null | awk 'tolower($0) ~ /"[^"]*blackjack[^"]*"/ && /\+[0-9]+\+[0-9]+/ {print $1; exit}')
  [ -n "$window" ] && break
  sleep 0.1
done
check "gtk-launch opens the game's window" '[ -n "$window" ] || { cat "$WORK/launch.log"; xwininfo -root -tree | head -20; false; }'
if [ -n "$window" ]; then
  size=$(xwininfo -id "$window" | sed -n 's/^ *-geometry \([0-9]*x[0-9]*\).*/\1/p')
  check "the window is at least 80x25 cells: $size" '[ "${size%x*}" -ge 80 ] && [ "${size#*x}" -ge 25 ]'
  sleep 3
  mkdir -p "$out"
  import -display "$display" -window "$window" "$out/desktop-entry.png" 2>/dev/null
  check "a screenshot of it is in $out/desktop-entry.png" '[ -s "$out/desktop-entry.png" ]'
  # The table's green, not the plain message that the window is too small.
  colour=$(convert "$out/desktop-entry.png" -resize 1x1\! -depth 8 txt:- 2>/dev/null | sed -n 's/^0,0: *(\([0-9,]*\)).*/\1/p')
  check "it shows the table's green (average colour $colour)" \
    'IFS=, read -r red green blue <<<"$colour" && [ "$green" -gt $((2 * red)) ] && [ "$green" -gt $((2 * blue)) ]'
fi
finish
