#!/usr/bin/env bash
# The source package as a build daemon cross-builds it, in a throwaway
# minimal Debian (tests/package/minimal_root.sh) with Debian's cross compiler
# and the build dependencies for arm64 (with the C++ runtime for arm64 that
# dpkg-shlibdeps reads, as sbuild installs it): `dpkg-buildpackage -a arm64 -Pcross`,
# without nocheck. The unit tests are built, none is run (nor listed: that
# would run an arm64 program), and the package is arm64's.
#
# Usage: tests/package/cross_build_test.sh [PACKAGE-FOLDER]   (as root, after make deb)
source "$(dirname "$0")/checks.sh"
source "$SRC/tests/package/minimal_root.sh"
out=$(realpath -m "${1:-$SRC/build-deb}")
arch=arm64
trap 'remove_root; rm -rf "$WORK"' EXIT
[ "$(id -u)" = 0 ] || { echo "FAIL needs root (debootstrap and chroot)"; exit 1; }
dsc=$(ls "$out"/blackjack_*.dsc 2>/dev/null) || { echo "FAIL no source package in $out (make deb)"; exit 1; }
source "$SRC/scripts/apt_install.sh"
need=()
command -v debootstrap >/dev/null || need+=(debootstrap)
command -v file >/dev/null || need+=(file)
install_missing ${need[@]+"${need[@]}"}
new_root || { echo "FAIL no minimal $codename"; exit 1; }

mkdir "$ROOT/build"
cp "$dsc" "$out"/blackjack_*.orig.tar.gz "$out"/blackjack_*.debian.tar.* "$ROOT/build/"
echo "Installing the cross compiler and the build dependencies for $arch (log: $out/cross-$arch-deps.log)..."
in_root sh -c "dpkg --add-architecture $arch && apt-get update -qq &&
  apt-get install -y -q --no-install-recommends build-essential crossbuild-essential-$arch dpkg-dev libstdc++6:$arch &&
  cd /build && dpkg-source -x $(basename "$dsc") src && apt-get build-dep -y -q -a $arch --no-install-recommends ./src" \
  >"$out/cross-$arch-deps.log" 2>&1 || tail -n 20 "$out/cross-$arch-deps.log"
echo "Building (log: $out/cross-$arch.log)..."
in_root sh -c "cd /build/src && dpkg-buildpackage -a $arch -Pcross -B -us -uc -j4" </dev/null >"$out/cross-$arch.log" 2>&1 &&
  built=0 || built=$?
check "dpkg-buildpackage -a $arch -Pcross, without nocheck, builds the package" \
  '[ "$built" = 0 ] || { tail -n 30 "$out/cross-$arch.log"; false; }'
check "the unit tests are built" 'grep -q "Linking CXX executable blackjack_tests" "$out/cross-$arch.log"'
check "none runs, nor is listed, in the build" '! grep -qE "Test +#|tests passed|Syntax error|blackjack_tests.*--gtest_list_tests" "$out/cross-$arch.log"'
deb=$(ls "$ROOT"/build/blackjack_*_"$arch".deb 2>/dev/null || true)
check "the package is $arch's" '[ -n "$deb" ] && [ "$(dpkg-deb -f "$deb" Architecture)" = "$arch" ]'
check "its game is an $arch program" '[ -n "$deb" ] && dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/games/blackjack | file - | grep -q "ARM aarch64"'
finish
