#!/usr/bin/env bash
# Builds the Debian package as a distribution builds upstream software: the
# release tarball (scripts/dist.sh) as the .orig, unpacked and built with
# dpkg-buildpackage into the source package (3.0 (quilt)), the game and its
# debug symbols; then checks the installed desktop entry and AppStream
# description, and runs lintian on it all.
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
command -v appstream-util >/dev/null || need+=(appstream-util)
command -v desktop-file-validate >/dev/null || need+=(desktop-file-utils)
command -v fakeroot >/dev/null || need+=(fakeroot)
command -v cmake >/dev/null || need+=(cmake)
command -v g++ >/dev/null || need+=(g++)
[ -f /usr/include/ncursesw/curses.h ] || need+=(libncurses-dev)
[[ " ${DEB_BUILD_PROFILES:-} " == *" nocheck "* ]] || [ -f /usr/include/gtest/gtest.h ] || need+=(libgtest-dev)
install_missing ${need[@]+"${need[@]}"}

version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
upstream=${version%-*}
arch=$(dpkg-architecture -q DEB_HOST_ARCH)
rm -rf "$out"
mkdir -p "$out"
# The release tarball is the upstream source, unpacked as a packager would.
tarball=$(bash "$root/scripts/dist.sh" "$out/dist")
[ "$(basename "$tarball")" = "blackjack-$upstream.tar.gz" ] ||
  { echo "build-deb: debian/changelog says $upstream, the sources build $(basename "$tarball")" >&2; exit 1; }
mv "$tarball" "$out/blackjack_$upstream.orig.tar.gz"
rm -rf "$out/dist"
tar -C "$out" -xzf "$out/blackjack_$upstream.orig.tar.gz"
tree="$out/blackjack-$upstream"

echo "Building the package (log: $out/build.log)..."
if ! (cd "$tree" && dpkg-buildpackage -us -uc -j"${JOBS:-$(nproc 2>/dev/null || echo 2)}") >"$out/build.log" 2>&1; then
  tail -n 40 "$out/build.log" >&2
  echo "build-deb: dpkg-buildpackage failed (see $out/build.log)" >&2
  exit 1
fi

installed="$tree/debian/blackjack"
desktop-file-validate "$installed"/usr/share/applications/*.desktop
echo "desktop-file-validate: the desktop entry is valid"
appstreamcli validate --no-net --pedantic --explain "$installed"/usr/share/metainfo/*.metainfo.xml
appstream-util validate --nonet "$installed"/usr/share/metainfo/*.metainfo.xml

# lintian reads the packages as a user would, never as root: as the user
# running this, or for root as nobody, from a folder of lintian's own that
# only nobody may enter (the output folder may lie where nobody cannot go),
# with a TMPDIR nobody may write.
changes="blackjack_${version}_${arch}.changes"
lint=(lintian --pedantic --display-info --display-experimental --fail-on error,warning)
echo "lintian --pedantic on the source package, the game and its debug symbols:"
if [ "$(id -u)" != 0 ]; then
  report=$(cd "$out" && "${lint[@]}" "$changes" 2>&1) || { echo "$report"; exit 1; }
else
  parent=""
  if id nobody >/dev/null 2>&1; then
    for place in "${TMPDIR:-}" /tmp /var/tmp /dev/shm; do
      [ -n "$place" ] && [ -d "$place" ] && runuser -u nobody -- test -x "$place" && { parent=$place; break; }
    done
  fi
  [ -n "$parent" ] || {
    echo "build-deb: lintian not run: no user nobody, or none of ${TMPDIR:+$TMPDIR, }/tmp, /var/tmp, /dev/shm that nobody may enter (the packages are in $out)" >&2
    exit 1
  }
  folder=$(mktemp -d "$parent/blackjack-lintian.XXXXXX")
  trap 'rm -rf "$folder"' EXIT
  cp "$out/$changes" $(awk '/^Files:/ { files = 1; next } /^[^ ]/ { files = 0 } files { print "'"$out"'/" $5 }' "$out/$changes") "$folder"
  mkdir "$folder/tmp"
  chown -R nobody: "$folder"
  chmod 700 "$folder"
  report=$(cd "$folder" && runuser -u nobody -- env HOME="$folder" TMPDIR="$folder/tmp" "${lint[@]}" "$changes" 2>&1) ||
    { echo "$report"; exit 1; }
fi
# Not even a remark: lintian is to have nothing to say.
[ -z "$report" ] || { echo "$report"; echo "build-deb: lintian has remarks" >&2; exit 1; }
echo "lintian: nothing to report"
echo "Package: $out/blackjack_${version}_${arch}.deb"
