#!/usr/bin/env bash
# Makes a minimal Debian system in a folder (debootstrap --variant=minbase)
# with the packages named, and keeps it in ~/.cache/qvx-iv (QVX_CACHE_DIR),
# keyed by the suite and the packages, so that a second run on
# the same machine finds it; prints its folder. A package named NAME:arm64 is
# installed for arm64 beside the system's own (multiarch), after the rest.
# The system is made as root (through sudo for a user); its /opt/qvx-iv is
# the user's, for what is built into it. The archive is the machine's own
# (its apt sources) or QVX_DEBIAN_MIRROR.
#   linux/debian_root.sh SUITE [PACKAGE...]
# The portable build compiles in one (linux/build_libraries.sh); the tests run
# the programs in others, which hold none of the libraries they bundle.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 SUITE [PACKAGE...]" >&2; exit 2; }
suite=$1
shift
source "$(dirname "$0")/../tools/setup.sh"
cache_dir=$(qvx_cache_dir)
native=() foreign=()
for p in "$@"; do
  case $p in
    *:arm64) foreign+=("$p") ;;
    *) native+=("$p") ;;
  esac
done
key=$( { echo "$suite"; printf '%s\n' "$@"; } | cache_key)
root=$cache_dir/debian-$suite-$key
if cache_ready "$root"; then
  echo "$root"
  exit 0
fi

relative_links() {
  local link target
  find "$1/usr/lib" "$1/usr/lib64" -xdev -type l -lname '/*' 2>/dev/null | while IFS= read -r link; do
    target=$(readlink "$link")
    as_root ln -sfn "$(realpath -s -m --relative-to="$(dirname "$link")" "$1$target")" "$link"
  done
}

install_packages debootstrap
mirror=$(debian_mirror)
echo "Making a Debian $suite system in $root" >&2
as_root rm -rf "$root"
mkdir -p "$cache_dir"
include=()
((${#native[@]})) && include=("--include=$(IFS=,; echo "${native[*]}")")
# debootstrap is found where a user's PATH may not look (/usr/sbin).
as_root env PATH="/usr/sbin:/sbin:$PATH" debootstrap --variant=minbase "${include[@]}" \
  "$suite" "$root" "$mirror" >&2
in_root() {
  as_root env PATH=/usr/sbin:/usr/bin:/sbin:/bin DEBIAN_FRONTEND=noninteractive chroot "$root" "$@"
}
if ((${#foreign[@]})); then
  in_root dpkg --add-architecture arm64
  in_root apt-get update -q >&2
  in_root apt-get install -y -q --no-install-recommends "${foreign[@]}" >&2
fi
# The downloaded packages are not needed again.
in_root apt-get clean
# The libraries' links point inside the system from outside it too, so that
# a linker given it as its sysroot finds what they name.
relative_links "$root"
as_root install -d -o "$(id -u)" -g "$(id -g)" "$root/opt/qvx-iv"
as_root touch "$root/.complete"
echo "$root"
