#!/usr/bin/env bash
# Makes a minimal Debian system in a folder (debootstrap --variant=minbase)
# with the packages named, and keeps it in ~/.cache/qvx-iv (QVX_CACHE_DIR),
# keyed by the suite and the packages, so that a second run on
# the same machine finds it; prints its folder. A package named NAME:arm64 is
# installed for arm64 beside the system's own (multiarch), after the rest.
#   linux/debian_root.sh SUITE [PACKAGE...]
# The portable build compiles in one (linux/build_libraries.sh); the tests run
# the programs in others, which hold none of the libraries they bundle.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 SUITE [PACKAGE...]" >&2; exit 2; }
suite=$1
shift
cache_dir=$(realpath -m "${QVX_CACHE_DIR:-$HOME/.cache/qvx-iv}")
mirror=${QVX_DEBIAN_MIRROR:-http://deb.debian.org/debian}
native=() foreign=()
for p in "$@"; do
  case $p in
    *:arm64) foreign+=("$p") ;;
    *) native+=("$p") ;;
  esac
done
key=$( { echo "$suite"; printf '%s\n' "$@"; } | sha256sum | cut -c1-16)
root=$cache_dir/debian-$suite-$key
if [ -f "$root/.complete" ]; then
  echo "$root"
  exit 0
fi

relative_links() {
  local link target
  find "$1/usr/lib" "$1/usr/lib64" -xdev -type l -lname '/*' 2>/dev/null | while IFS= read -r link; do
    target=$(readlink "$link")
    ln -sfn "$(realpath -s -m --relative-to="$(dirname "$link")" "$1$target")" "$link"
  done
}

if ! command -v debootstrap >/dev/null; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout=900 debootstrap >&2
fi
echo "Making a Debian $suite system in $root" >&2
rm -rf "$root"
mkdir -p "$cache_dir"
include=()
((${#native[@]})) && include=("--include=$(IFS=,; echo "${native[*]}")")
debootstrap --variant=minbase "${include[@]}" "$suite" "$root" "$mirror" >&2
if ((${#foreign[@]})); then
  chroot "$root" dpkg --add-architecture arm64
  chroot "$root" apt-get update -q >&2
  DEBIAN_FRONTEND=noninteractive chroot "$root" apt-get install -y -q --no-install-recommends \
    "${foreign[@]}" >&2
fi
# The downloaded packages are not needed again.
chroot "$root" apt-get clean
# The libraries' links point inside the system from outside it too, so that
# a linker given it as its sysroot finds what they name.
relative_links "$root"
touch "$root/.complete"
echo "$root"
