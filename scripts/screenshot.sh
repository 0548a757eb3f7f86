#!/usr/bin/env bash
# Makes docs/table.png, the picture at the top of the README: the game in an
# 80x25 xterm under Xvfb (DejaVu Sans Mono at a size whose blocks fill their
# cells, the PC's sixteen colours), played through tmux up to Hand 1's
# command bar after the opening deal.
#
# Usage: scripts/screenshot.sh [BINARY [OUTPUT.png]]
# Needs: apt-get install xvfb xterm x11-apps imagemagick tmux fonts-dejavu-core
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
binary=$(realpath "${1:-$root/build/blackjack}")
out=$(realpath -m "${2:-$root/docs/table.png}")
for tool in Xvfb xterm xwd convert tmux; do
  command -v "$tool" >/dev/null || { echo "screenshot.sh: $tool is missing" >&2; exit 1; }
done
[ -x "$binary" ] || { echo "screenshot.sh: no program at $binary (build it first)" >&2; exit 1; }

work=$(mktemp -d)
socket="blackjack-shot-$$"
title="blackjack-shot-$$"
T() { tmux -L "$socket" "$@"; }
xvfb_pid="" xterm_pid=""
cleanup() {
  T kill-server 2>/dev/null || true
  if [ -n "$xterm_pid" ]; then kill "$xterm_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and writes its number.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "screenshot.sh: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(cat "$work/display")"
export DISPLAY

cat >"$work/tmux.conf" <<EOF
set -g status off
set -g default-terminal tmux-256color
EOF

# The VGA text palette, so that the cloth is the PC's green.
palette=(000000 AA0000 00AA00 AA5500 0000AA AA00AA 00AAAA AAAAAA
         555555 FF5555 55FF55 FFFF55 5555FF FF55FF 55FFFF FFFFFF)
resources=()
for i in "${!palette[@]}"; do resources+=(-xrm "XTerm*color$i: #${palette[$i]}"); done

LANG=C.UTF-8 xterm -T "$title" -geometry 80x25+0+0 -b 0 -bw 0 -fa 'DejaVu Sans Mono' -fs 17 \
  -bg black -fg '#AAAAAA' -xrm 'XTerm*colorMode: true' -xrm 'XTerm*termName: xterm-256color' \
  "${resources[@]}" \
  -e env LANG=C.UTF-8 tmux -L "$socket" -f "$work/tmux.conf" new-session -s shot "$binary" &
xterm_pid=$!

screen_text() { T capture-pane -p -t shot 2>/dev/null || true; }
wait_for() {
  for _ in $(seq 600); do
    screen_text | grep -qF -- "$1" && return 0
    sleep 0.05
  done
  echo "screenshot.sh: never saw: $1" >&2
  screen_text >&2
  exit 1
}
# Waits until the screen has not changed for a second.
settle() {
  local last="" now same=0
  while [ "$same" -lt 10 ]; do
    now=$(T capture-pane -p -e -t shot)
    if [ "$now" = "$last" ]; then same=$((same + 1)); else same=0; last=$now; fi
    sleep 0.1
  done
}
keys() { T send-keys -t shot "$@"; }

wait_for "Player's Name:"
keys -l Ann; keys Enter
wait_for "Bankroll amount"
keys -l 500; keys Enter
wait_for "Pause interval"
keys -l 1
wait_for "Parameters okay?"
keys -l Y
wait_for "Do you wish the mouse to be active?"
keys -l Y
wait_for "choose the card backs"
keys -l N
wait_for "choose command - Bet"
settle
keys -l B
wait_for "New bet = ? "
keys -l 25; keys Enter
# A blackjack goes straight to the payoff: deal again until Hand 1 has a turn.
for _ in $(seq 20); do
  for _ in $(seq 600); do
    screen_text | grep -qE "HIT  ║ ENTER|STRIKE ANY KEY" && break
    sleep 0.05
  done
  settle
  screen_text | grep -qF "HIT  ║ ENTER" && break
  keys -l " "
  wait_for "choose command - Bet"
  settle
  keys Enter
done
screen_text | grep -qF "HIT  ║ ENTER" || { echo "screenshot.sh: no turn for Hand 1" >&2; exit 1; }
# The mouse pointer onto the HIT field: a report of a move with no button
# held ("C"), at column 51 ("S" is 32 + 51) and row 12 ("," is 32 + 12).
keys -l $'\e[MCS,'
settle

mkdir -p "$(dirname "$out")"
xwd -silent -name "$title" | convert xwd:- -strip "$out"
echo "wrote $out ($(stat -c %s "$out") bytes)"
