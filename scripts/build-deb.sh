#!/usr/bin/env bash
# Builds the Debian package from a copy of the sources in build-deb/ (the
# source package, the game and its debug symbols), checks its desktop entry
# and AppStream description, and runs lintian on it.
#
# Usage: scripts/build-deb.sh [OUTPUT-FOLDER]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build-deb}")
# The folder is emptied first: never the sources themselves, nor above them.
case "$root/" in "${out%/}/"*) echo "build-deb: $out holds the sources; give a folder of its own" >&2; exit 1 ;; esac
source "$root/scripts/apt_install.sh"

need=()
command -v dpkg-buildpackage >/dev/null || need+=(dpkg-dev)
command -v dh >/dev/null || need+=(debhelper)
command -v lintian >/dev/null || need+=(lintian)
command -v appstreamcli >/dev/null || need+=(appstream)
command -v desktop-file-validate >/dev/null || need+=(desktop-file-utils)
command -v fakeroot >/dev/null || need+=(fakeroot)
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
[ -f /usr/include/ncursesw/curses.h ] || need+=(libncurses-dev)
[ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
install_missing ${need[@]+"${need[@]}"}

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
tree="$out/blackjack-$version"
rm -rf "$out"
mkdir -p "$tree"
# The sources as they stand, without build folders or the tests' npm modules.
tar -C "$root" --exclude=./.git --exclude='./build*' --exclude='./obj-*' --exclude=node_modules -cf - . |
  tar -C "$tree" -xf -

echo "Building the package (log: $out/build.log)..."
if ! (cd "$tree" && dpkg-buildpackage -us -uc -j"$(nproc 2>/dev/null || echo 2)") >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  echo "build-deb: dpkg-buildpackage failed (see $out/build.log)" >&2
  exit 1
fi

installed="$tree/debian/blackjack"
desktop-file-validate "$installed"/usr/share/applications/*.desktop
echo "desktop-file-validate: the desktop entry is valid"
appstreamcli validate --no-net --pedantic --explain "$installed"/usr/share/metainfo/*.metainfo.xml

# lintian reads the packages as any user would, not as root.
as_user=()
[ "$(id -u)" != 0 ] || ! id nobody >/dev/null 2>&1 || as_user=(runuser -u nobody --)
echo "lintian --pedantic on the source package, the game and its debug symbols:"
"${as_user[@]+"${as_user[@]}"}" lintian --pedantic --display-info --display-experimental --fail-on error,warning \
  "$out/blackjack_${version}_${arch}.changes"
echo "lintian: no error, no warning"
echo "Package: $out/blackjack_${version}_${arch}.deb"
