#!/usr/bin/env bash
# Installs what `make big-endian-test` needs, when it is missing: Debian's
# cross compiler for s390x and qemu-user to run what it builds. ncurses and
# the C.UTF-8 locale for s390x (a compiled locale is in the byte order of the
# machine that reads it) are unpacked into ROOT, not installed: ncurses'
# development package for s390x pulls in libc6-dev:s390x, whose version must
# match the machine's own C headers, and Debian's security updates of those
# are not built for s390x. GoogleTest is built from libgtest-dev's sources.
# Usage: scripts/install-big-endian-deps.sh ROOT
set -euo pipefail
source "$(dirname "$0")/apt_install.sh"
root=$(realpath -m "${1:?usage: $0 ROOT}")
need=()
command -v s390x-linux-gnu-g++ >/dev/null || need+=(g++-s390x-linux-gnu)
command -v qemu-s390x-static >/dev/null || command -v qemu-s390x >/dev/null || need+=(qemu-user-static)
command -v cmake >/dev/null || need+=(cmake)
[ -f /usr/src/googletest/CMakeLists.txt ] || need+=(libgtest-dev)
install_missing ${need[@]+"${need[@]}"}

unpack=(libncurses-dev libncursesw6 libncurses6 libtinfo6 libc-bin)
[ -f "$root/usr/lib/s390x-linux-gnu/libncursesw.a" ] && [ -f "$root/usr/lib/locale/C.utf8/LC_CTYPE" ] && exit 0
if ! dpkg --print-foreign-architectures | grep -qx s390x; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "ncurses for s390x needs s390x among dpkg's architectures (dpkg --add-architecture s390x, as root)" >&2
    exit 1
  fi
  dpkg --add-architecture s390x
fi
echo "Unpacking ncurses and C.UTF-8 for s390x into $root..."
[ "$(id -u)" -ne 0 ] || apt-get update -qq
debs=$(mktemp -d)
trap 'rm -rf "$debs"' EXIT
(cd "$debs" && apt-get download -qq -o APT::Sandbox::User=root "${unpack[@]/%/:s390x}")
mkdir -p "$root"
for deb in "$debs"/*.deb; do dpkg-deb -x "$deb" "$root"; done
# What is built for s390x is linked static: the archives alone are kept, so
# that nothing finds the shared libraries first.
find "$root" -name '*.so*' ! -type d -delete
