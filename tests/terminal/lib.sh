# Helpers for tests that run the real program in tmux.
# Usage: source lib.sh; start_game BINARY [COLS ROWS]; wait_for TEXT; ...

set -u
SOCKET="blackjack-test-$$"
WORK=$(mktemp -d)
T() { tmux -L "$SOCKET" "$@"; }
cleanup() { T kill-server 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT

fail() { echo "FAIL: $*"; echo "--- screen ---"; T capture-pane -p -t game 2>/dev/null; exit 1; }

# Starts a shell in an 80x25 (or the given size) pane, then the game in it,
# recording the terminal settings before and after and the exit status. The
# shell keeps no history: it would write it into $WORK as it is removed.
start_game() {
  local binary=$1 cols=${2:-80} rows=${3:-25}
  T -f /dev/null new-session -d -s game -x "$cols" -y "$rows" "env -i PATH=/usr/bin:/bin HOME=$WORK HISTFILE= TERM=${GAME_TERM:-tmux-256color} LANG=${GAME_LANG:-C.UTF-8} bash --norc --noprofile"
  T set-option -t game status off >/dev/null
  T set-option -t game window-size manual >/dev/null 2>&1 || true
  sleep 0.3
  T send-keys -t game "stty -g > $WORK/before; printf 'USER SCREEN\n'; $binary; echo \$? > $WORK/rc; stty -g > $WORK/after" Enter
}

screen_text() { T capture-pane -p -t game; }
screen_escapes() { T capture-pane -p -e -t game; }

# Waits up to $2 seconds (default 10) until the screen shows the text.
wait_for() {
  local text=$1 limit=${2:-10} i
  for ((i = 0; i < limit * 20; i++)); do
    screen_text | grep -qF -- "$text" && return 0
    sleep 0.05
  done
  fail "never saw: $text"
}

# Waits until the game has ended and returns its exit status in $RC.
wait_exit() {
  local i
  for ((i = 0; i < 200; i++)); do
    [ -s "$WORK/after" ] && { RC=$(cat "$WORK/rc"); return 0; }
    sleep 0.05
  done
  fail "the game did not end"
}

# The terminal is as the user had it: same settings, their screen back.
check_restored() {
  cmp -s "$WORK/before" "$WORK/after" || fail "terminal settings changed: $(cat $WORK/before) / $(cat $WORK/after)"
  screen_text | grep -qF "USER SCREEN" || fail "the user's screen did not come back"
}

keys() { T send-keys -t game "$@"; }

# The game started with start_game shows its first screen, and Ctrl-C ends
# it with status 130 and the terminal as the user had it.
first_screen_then_ctrl_c() {
  wait_for "Player's Name:" "${1:-10}"
  keys C-c
  wait_exit
  [ "$RC" = 130 ] || fail "exit status $RC after Ctrl-C"
  check_restored
}

# Waits up to $2 seconds (default 10) for the first of the texts given (one a
# line in $1) and sets SEEN to it.
wait_any() {
  local limit=${2:-10} i text screen
  for ((i = 0; i < limit * 20; i++)); do
    screen=$(screen_text)
    while IFS= read -r text; do
      [[ "$screen" == *"$text"* ]] && { SEEN=$text; return 0; }
    done <<<"$1"
    sleep 0.05
  done
  fail "never saw any of: $1"
}

# As wait_any, for what the screen still shows once it has settled: a prompt
# stays up a moment after its key, and a dealer's blackjack ends the deal
# as soon as it is dealt.
wait_settled() {
  wait_any "$1" 40
  sleep 1.3
  wait_any "$1" 5
}

# The game started with start_game plays one whole deal from the keyboard:
# the setup, a bet of $10, a hit and then a stand (unless the hand is settled
# before), the payoff, the $200 of both bankrolls still on the table, then Q:
# the farewell, status 0 and the terminal as the user had it.
play_one_deal() {
  local hand="Ann, choose Hand 1 action" payoff="(STRIKE ANY KEY TO CONTINUE)" money
  local deals="Ann, choose command - Bet, New deal, ENTER=same bet, Quit"
  wait_for "Player's Name:" "${1:-10}"
  keys -l Ann && keys Enter
  wait_for 'Bankroll amount, $ _' && keys -l 100 && keys Enter
  wait_for "Pause interval (1-9, seconds) : _" && keys -l 1
  wait_for "Parameters okay? (Y/N) :" && keys -l Y
  wait_any $'Do you wish the mouse to be active?\nchoose the card backs'
  [ "$SEEN" = "choose the card backs" ] || { keys -l N && wait_for "choose the card backs"; }
  keys -l N
  wait_for "$deals" 20
  sleep 0.6
  keys -l B && wait_for "New bet = ? " && keys -l 10 && keys Enter
  wait_for 'New bet = $ 10'
  wait_settled "$payoff"$'\n'"$hand"
  if [ "$SEEN" = "$hand" ]; then
    keys -l H
    wait_settled "$payoff"$'\n'"$hand"
    [ "$SEEN" = "$payoff" ] || keys Enter
  fi
  wait_settled "$payoff"$'\n'"$deals"
  [ "$SEEN" = "$deals" ] || keys Space
  wait_for "$deals" 20
  sleep 0.6
  money=$(screen_text | sed -n 25p | grep -oE '\$ *[0-9]+(\.[0-9]+)?' | tr -d '$ ' | awk '{ sum += $1 } END { print NR, sum }')
  [ "$money" = "2 200" ] || fail "the bankrolls after the deal: $(screen_text | sed -n 25p)"
  keys -l q
  wait_for "Ann has terminated the game - thank you for playing..."
  wait_exit
  [ "$RC" = 0 ] || fail "exit status $RC after Q"
  check_restored
}
