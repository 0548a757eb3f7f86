#!/usr/bin/env bash
# debian/watch as uscan reads it, against a releases page served on this
# machine in the form the project's host lists its releases (each file under
# its tag's folder): uscan finds the newest release's version, once, and its
# tarball, whatever version the package is at.
#
# Usage: tests/package/watch_test.sh   (BLACKJACK_WATCH_PORT, default 8300)
source "$(dirname "$0")/checks.sh"
port=${BLACKJACK_WATCH_PORT:-8300}
source "$SRC/scripts/apt_install.sh"
command -v uscan >/dev/null || install_missing devscripts
download=https://github.com/blackjack-developers/blackjack/releases/download
mkdir -p "$WORK/site" "$WORK/package/debian"
release() { printf '{"tag_name":"v%s","assets":[{"name":"blackjack-%s.tar.gz","browser_download_url":"%s/v%s/blackjack-%s.tar.gz"}]}' \
  "$1" "$1" "$download" "$1" "$1"; }
printf '[%s,%s,%s]\n' "$(release 1.0.0)" "$(release 0.10.0)" "$(release 0.9.0)" >"$WORK/site/releases"
# The watch file itself, but for the page it reads.
sed "s,https://api.github.com/repos/blackjack-developers/blackjack/releases?per_page=50,http://127.0.0.1:$port/releases," \
  "$SRC/debian/watch" >"$WORK/package/debian/watch"
check "the watch file reads the page served here" 'grep -q "127.0.0.1:$port/releases" "$WORK/package/debian/watch"'

python3 -m http.server "$port" --bind 127.0.0.1 --directory "$WORK/site" >"$WORK/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; wait "$server" 2>/dev/null || true; rm -rf "$WORK"' EXIT
for _ in $(seq 50); do python3 -c "import socket; socket.create_connection(('127.0.0.1', $port))" 2>/dev/null && break; sleep 0.1; done

# The package's version, what uscan is to report, and its status.
while read -r packaged newest status; do
  printf 'blackjack (%s-1) unstable; urgency=medium\n\n  * Release.\n\n -- A <a@example.org>  Mon, 21 Dec 2026 00:00:00 +0000\n' \
    "$packaged" >"$WORK/package/debian/changelog"
  # uscan says by its status whether a newer release is out.
  report=$(cd "$WORK/package" && uscan --no-conf --report --dehs </dev/null 2>&1) || true
  found=$(sed -n 's,.*<upstream-version>\(.*\)</upstream-version>.*,\1,p' <<<"$report")
  url=$(sed -n 's,.*<upstream-url>\(.*\)</upstream-url>.*,\1,p' <<<"$report")
  check "packaged $packaged: uscan finds $newest ($found), $status" \
    '[ "$found" = "$newest" ] && grep -q "<status>$status</status>" <<<"$report" || { echo "$report"; false; }'
  check "packaged $packaged: its tarball is $download/v$newest/blackjack-$newest.tar.gz" \
    '[ "$url" = "$download/v$newest/blackjack-$newest.tar.gz" ]'
done <<'CASES'
0.9.0 1.0.0 newer package available
1.0.0 1.0.0 up to date
CASES
finish
