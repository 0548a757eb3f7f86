#!/usr/bin/env bash
# Installs what the browser edition and its tests need, when it is missing:
# Emscripten (with the acorn module it loads through Node), terser, which
# minifies the page's script as it is built, Chromium and Firefox for the
# tests, nginx with its brotli_static module for the README's server set-up,
# DejaVu Sans Mono and the tools that cut it down, the screen reader test's
# Orca with a silent speech server, a virtual X display and a key presser,
# and the tests' npm packages from their lock file. Sourced, it only defines
# web_needs, which adds the missing packages to the list `need`, so that
# install-deps.sh --with-web names them with its own at once.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/apt_install.sh"
web_needs() {
  command -v emcc >/dev/null || need+=(emscripten)
  [ -d /usr/share/nodejs/acorn ] || need+=(node-acorn)
  [ -d /usr/share/nodejs/terser ] || need+=(node-terser)
  command -v node >/dev/null || need+=(nodejs)
  command -v npm >/dev/null || need+=(npm)
  command -v chromium >/dev/null || need+=(chromium)
  command -v firefox-esr >/dev/null || need+=(firefox-esr)
  [ -x /usr/sbin/nginx ] || need+=(nginx)
  [ -f /usr/share/nginx/modules/ngx_http_brotli_static_module.so ] || need+=(libnginx-mod-http-brotli-static)
  [ -f /usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf ] || need+=(fonts-dejavu-core)
  /usr/bin/python3 -c 'import fontTools' 2>/dev/null || need+=(python3-fonttools)
  /usr/bin/python3 -c 'import brotli' 2>/dev/null || need+=(python3-brotli)
  command -v orca >/dev/null || need+=(orca)
  command -v speech-dispatcher >/dev/null || need+=(speech-dispatcher)
  command -v Xvfb >/dev/null || need+=(xvfb)
  command -v xdotool >/dev/null || need+=(xdotool)
  command -v dbus-launch >/dev/null || need+=(dbus-x11)
  [ -x /usr/libexec/at-spi-bus-launcher ] || need+=(at-spi2-core)
}
[ "${BASH_SOURCE[0]}" = "$0" ] || return 0

cd "$(dirname "$0")/.."
need=()
web_needs
install_missing ${need[@]+"${need[@]}"}
if [ ! -d tests/web/node_modules/puppeteer-core ] || [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
  (cd tests/web && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
