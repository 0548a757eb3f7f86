# Sourced by the tests that need a throwaway minimal Debian of the release
# this machine runs (debootstrap's minbase, from the mirror this machine's
# apt uses). The bootstrapped Debian is kept in $CACHE, so that the next run
# only copies it; each test gets a copy of its own in $ROOT.
#   new_root: makes $ROOT, with /dev, /dev/pts and /proc mounted in it
#   in_root COMMAND...: runs the command there, with a plain environment
#   remove_root: unmounts and removes it (the teardown calls it)
CACHE=${BLACKJACK_DEB_TEST_CACHE:-/var/cache/blackjack-deb-test}
codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
ROOT="$CACHE/run-$$"
mounts=()

new_root() {
  local base="$CACHE/$codename" mirror dir
  if [ ! -e "$base/.bootstrapped" ]; then
    mirror=$(python3 "$SRC/scripts/debian_mirror.py" "$codename")
    echo "Bootstrapping a minimal $codename from $mirror into $base..."
    rm -rf --one-file-system "$base"
    mkdir -p "$CACHE"
    debootstrap --variant=minbase "$codename" "$base" "$mirror" >"$CACHE/debootstrap.log" 2>&1 ||
      { tail -n 20 "$CACHE/debootstrap.log"; echo "debootstrap failed"; return 1; }
    touch "$base/.bootstrapped"
  fi
  cp -a "$base" "$ROOT"
  rm -f "$ROOT/.bootstrapped"
  cp /etc/resolv.conf "$ROOT/etc/resolv.conf"
  for dir in dev dev/pts proc; do
    mount --bind "/$dir" "$ROOT/$dir"
    mounts+=("$ROOT/$dir")
  done
}

in_root() { chroot "$ROOT" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive "$@"; }

remove_root() {
  local i
  for ((i = ${#mounts[@]} - 1; i >= 0; i--)); do umount -l "${mounts[$i]}" 2>/dev/null || true; done
  mounts=()
  rm -rf --one-file-system "$ROOT"
}
