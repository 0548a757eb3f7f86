#!/usr/bin/env bash
# The package as a user meets it: installed with its dependencies into a
# throwaway minimal Debian of the release this machine runs, the installed
# game started there in tmux (the name prompt, Ctrl-C giving 130 with the
# terminal as it was; then a whole deal, Q giving 0), then purged, leaving no
# file behind that was not there before; and autopkgtest's tests of the
# source package (debian/tests) run against it in that Debian. The
# bootstrapped Debian is kept in $CACHE, so that the next run only copies it.
#
# Usage: tests/package/deb_test.sh [PACKAGE-FOLDER]   (as root)
set -euo pipefail
SRC=$(cd "$(dirname "$0")/../.." && pwd)
out=$(realpath -m "${1:-$SRC/build-deb}")
deb=""

source "$SRC/tests/terminal/lib.sh"
source "$SRC/tests/package/minimal_root.sh"
set -e
# The verdict goes to the output the test was given, even when a signal
# stops it in a command whose output went to a log.
exec 3>&1 4>&2
teardown() {
  local status=$?
  set +e
  exec 1>&3 2>&4
  cleanup 2>/dev/null
  rm -rf "$WORK"
  remove_root
  if [ "$status" = 0 ]; then
    echo "deb-test: PASS: $(basename "$deb") installs, plays and purges cleanly in a minimal $codename"
  else
    echo "deb-test: FAIL (status $status)"
  fi
}
trap teardown EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP
fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  T capture-pane -p -t game 2>/dev/null || true
  exit 1
}

[ "$(id -u)" = 0 ] || fail "needs root (debootstrap and chroot)"
source "$SRC/scripts/apt_install.sh"
need=()
command -v debootstrap >/dev/null || need+=(debootstrap)
command -v tmux >/dev/null || need+=(tmux)
command -v python3 >/dev/null || need+=(python3)
command -v autopkgtest >/dev/null || need+=(autopkgtest)
install_missing ${need[@]+"${need[@]}"}
deb=$(ls "$out"/blackjack_*_"$(dpkg --print-architecture)".deb 2>/dev/null) || fail "no package in $out (make deb)"

new_root || fail "no minimal $codename"

# Every file of the system, leaving out what apt and dpkg keep of their own
# work (logs, caches, the package lists and the status database).
files() {
  (cd "$ROOT" && find . -xdev \( -path ./tmp -o -path ./var/log -o -path ./var/cache/apt -o -path ./var/lib/apt \
    -o -path ./var/cache/debconf -o -path ./var/cache/ldconfig \) -prune -o -print | grep -vE '^\./var/lib/dpkg/[^/]+$' | sort)
}
files >"$WORK/files-before"

echo "Installing $(basename "$deb") with its dependencies..."
cp "$deb" "$ROOT/tmp/"
in_root apt-get update -qq >"$WORK/apt.log" 2>&1 || { cat "$WORK/apt.log"; fail "apt-get update in the root"; }
in_root apt-get install -y -q "/tmp/$(basename "$deb")" >>"$WORK/apt.log" 2>&1 ||
  { cat "$WORK/apt.log"; fail "installing the package"; }
grep -E "^(Get|Setting up)" "$WORK/apt.log" | sed 's/^/  /'
# Every file the package holds is in place.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' >"$WORK/package-files"
while read -r path; do
  [ -f "$ROOT/$path" ] || fail "the package's $path is not installed"
done <"$WORK/package-files"
[ -x "$ROOT/usr/games/blackjack" ] || fail "no /usr/games/blackjack"

echo "Playing the installed game..."
installed_game="/usr/sbin/chroot $ROOT /usr/bin/env -i TERM=xterm-256color LANG=C.UTF-8 /usr/games/blackjack"
GAME_TERM=xterm-256color start_game "$installed_game"
first_screen_then_ctrl_c 20
echo "  name prompt, then status 130 after Ctrl-C and the terminal restored"
T kill-server
rm -f "$WORK/before" "$WORK/after" "$WORK/rc"
GAME_TERM=xterm-256color start_game "$installed_game"
play_one_deal 20
T kill-server
echo "  a whole deal: a bet, a hit or a stand, the payoff, then status 0 after Q"

echo "Purging it..."
in_root apt-get purge -y -q --autoremove blackjack >"$WORK/purge.log" 2>&1 || { cat "$WORK/purge.log"; fail "purging"; }
rm -f "$ROOT/tmp/$(basename "$deb")"
files >"$WORK/files-after"
if ! diff "$WORK/files-before" "$WORK/files-after" >"$WORK/left"; then
  cat "$WORK/left"
  fail "the system's files differ after the purge"
fi
while read -r path; do
  [ ! -e "$ROOT/$path" ] || fail "$path is left after the purge"
done <"$WORK/package-files"
! in_root dpkg-query -W blackjack >/dev/null 2>&1 || fail "dpkg still knows the package"
echo "  $(wc -l <"$WORK/files-before") files before the install and after the purge, the same"

# autopkgtest installs the package and the tests' dependencies itself.
changes=$(ls "$out"/blackjack_*_"$(dpkg --print-architecture)".changes)
echo "autopkgtest on $(basename "$changes") in the throwaway Debian..."
autopkgtest "$changes" -- chroot "$ROOT" >"$out/autopkgtest.log" 2>&1 ||
  { tail -n 40 "$out/autopkgtest.log"; fail "autopkgtest (log: $out/autopkgtest.log)"; }
# Its summary: each test and its verdict.
awk '/@@@@ summary/ { on = 1; next } /^autopkgtest \[/ { on = 0 } on { print "  " $0 }' "$out/autopkgtest.log"

# The test of the real game, twenty times where it failed once in eleven:
# four lanes of five runs in a row. Each run ends with status 0, writes
# nothing to its error output (autopkgtest's verdict) and leaves no folder
# behind.
echo "debian/tests/play twenty times..."
cp "$deb" "$ROOT/tmp/"
in_root apt-get install -y -q "/tmp/$(basename "$deb")" tmux >"$WORK/apt.log" 2>&1 || { cat "$WORK/apt.log"; fail "installing for the runs"; }
mkdir -p "$ROOT/tmp/source"
tar -C "$ROOT/tmp/source" --strip-components=1 -xzf "$(ls "$out"/blackjack_*.orig.tar.gz)"
ls "$ROOT/tmp" >"$WORK/tmp-before"
lane() {
  local run
  for run in 1 2 3 4 5; do
    in_root sh -c 'cd /tmp/source && bash debian/tests/play' >"$WORK/play-$1.out" 2>"$WORK/play-$1.err" &&
      [ ! -s "$WORK/play-$1.err" ] || { echo "lane $1, run $run:"; cat "$WORK/play-$1.out" "$WORK/play-$1.err"; return 1; }
  done
}
lanes=()
for l in 1 2 3 4; do lane "$l" & lanes+=($!); done
failed=0
for pid in "${lanes[@]}"; do wait "$pid" || failed=1; done
[ "$failed" = 0 ] || fail "debian/tests/play failed or wrote to its error output"
ls "$ROOT/tmp" | diff "$WORK/tmp-before" - >&2 || fail "the runs left files in /tmp"
echo "  20 runs, each PASS with nothing on its error output"
