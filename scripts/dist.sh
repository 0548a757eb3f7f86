#!/usr/bin/env bash
# Writes the release tarball blackjack-VERSION.tar.gz and its SHA256SUMS:
# every file git tracks (or, in sources unpacked from a tarball, every file
# but build output; in a git work tree, it refuses to run without git), under blackjack-VERSION/, with the commit's time, sorted
# names, owner root and modes 644 or 755, so that the same sources always
# give the same bytes: the tarball made from its own unpacked files too.
#
# Usage: scripts/dist.sh [OUTPUT-FOLDER]    (prints the tarball's path)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(realpath -m "${1:-$root/build-dist}")
cd "$root"

# The version CMake builds with: the one place it is written.
version=$(sed -n 's/^project(blackjack VERSION \([0-9.]*\) .*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "dist: no version in CMakeLists.txt's project()" >&2; exit 1; }
name="blackjack-$version"

list=$(mktemp)
trap 'rm -f "$list" "$list.tar"' EXIT
# A git work tree's files are what git tracks: without git to ask, the
# untracked files would go in and the bytes would differ from a clone's.
if [ -e "$root/.git" ] && ! git --version >/dev/null 2>&1; then
  echo "dist: $root is a git work tree, and git is not installed: install git (apt-get install git)" >&2
  exit 1
fi
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  git ls-files -z | while IFS= read -r -d '' file; do [ -e "$file" ] && printf '%s\0' "$file"; done >"$list"
  epoch=$(git log -1 --format=%ct)
  [ -z "$(git status --porcelain --untracked-files=no)" ] ||
    echo "dist: the tracked files differ from the commit: the tarball holds them as they are" >&2
else
  # Unpacked sources: what a build or the Debian package's build leaves is
  # not part of them.
  find . \( -name .git -o -path './build*' -o -path './obj-*' -o -name node_modules -o -path ./.pc \
    -o -path ./debian/.debhelper -o -path ./debian/blackjack -o -path ./debian/files -o -path './debian/*.substvars' \
    -o -path ./debian/debhelper-build-stamp -o -path './debian/*.debhelper.log' \) -prune \
    -o \( -type f -o -type l \) -printf '%P\0' >"$list"
  # Unpacked, every file has the commit's time.
  epoch=$(xargs -0 stat -c %Y -- <"$list" | sort -n | tail -n 1)
fi
LC_ALL=C sort -z -o "$list" "$list"

mkdir -p "$out"
tar -cf "$list.tar" --null --no-recursion -T "$list" --transform "s,^,$name/," --format=gnu \
  --mtime="@$epoch" --owner=0 --group=0 --numeric-owner --mode='u=rwX,go=rX'
gzip -n -9 <"$list.tar" >"$out/$name.tar.gz"
(cd "$out" && sha256sum "$name.tar.gz" >SHA256SUMS)
echo "$out/$name.tar.gz"
