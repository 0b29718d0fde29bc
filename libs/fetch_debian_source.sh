#!/usr/bin/env bash
# Fetches and unpacks a Debian source package through a private source list,
# so that the machine's own apt lists stay as they are; prints the folder of
# the unpacked source. Versions are tried in the order given: the archive's
# index can name a revision whose files it no longer serves. When it serves
# none of them (a point release replaced them), the suite's current revision
# is taken, and standard error says so: what is built from it differs from
# a build of the pinned one.
#   libs/fetch_debian_source.sh WORK_DIR PACKAGE VERSION [VERSION...]
# The source lands in WORK_DIR/PACKAGE-VERSION; a source already there is used
# as it is. The archive is the machine's own (its apt sources), or
# QVX_DEBIAN_MIRROR.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 WORK_DIR PACKAGE VERSION [VERSION...]" >&2; exit 2; }
work_dir=$(realpath -m "$1")
package=$2
shift 2
source "$(dirname "$0")/../tools/setup.sh"

# unpacked VERSION...: prints the folder of the first one unpacked already.
unpacked() {
  local version
  for version in "$@"; do
    [ -f "$work_dir/$package-$version/.unpacked" ] && { echo "$work_dir/$package-$version"; return 0; }
  done
  return 1
}
unpacked "$@" && exit 0
# One fetch at a time into a folder (two runs on one machine share its index
# and its download folder); the one that waited may find its source there.
mkdir -p "$work_dir"
exec {lock}>>"$work_dir/.lock"
flock "$lock"
unpacked "$@" && exit 0

# The tools that unpack a source package.
command -v dpkg-source >/dev/null || install_packages dpkg-dev

apt_dir=$work_dir/apt
mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial"
# The machine's Debian entries as source entries, or the mirror named.
rm -f "$apt_dir/sources"/*
if [ -n "${QVX_DEBIAN_MIRROR:-}" ] ||
   { ! grep -qs '^Types: deb$' /etc/apt/sources.list.d/debian.sources &&
     ! grep -qs '^deb ' /etc/apt/sources.list; }; then
  mirror=$(debian_mirror)
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  printf '%s\n' 'Types: deb-src' "URIs: $mirror" "Suites: $suite $suite-updates" \
    'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' \
    >"$apt_dir/sources/debian-src.sources"
elif [ -f /etc/apt/sources.list.d/debian.sources ]; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
    >"$apt_dir/sources/debian-src.sources"
else
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt_dir/sources/debian-src.list"
fi
apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources"
             -o "Dir::State::Lists=$apt_dir/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
             -o APT::Sandbox::User=root)
# The index is fetched once for every package of a run; a day old, again.
if [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null)" ]; then
  apt-get "${apt_options[@]}" update -q >&2
fi

# fetch VERSION: the source of that revision unpacked into its folder.
fetch() {
  local version=$1 target=$work_dir/$package-$1 download=$work_dir/download dsc
  rm -rf "$download" "$target"
  mkdir -p "$download"
  if ! (cd "$download" && apt-get "${apt_options[@]}" source --download-only "$package=$version" >&2); then
    rm -rf "$download"
    return 1
  fi
  dsc=$(ls "$download"/*.dsc)
  dpkg-source --no-check -x "$dsc" "$target" >&2
  rm -f "$work_dir/${package}_"*.orig.tar.*
  touch "$target/.unpacked"
  rm -rf "$download"
  echo "$target"
}

for version in "$@"; do
  fetch "$version" && exit 0
  echo "$package $version could not be fetched; trying the next version" >&2
done

current=$(apt-cache "${apt_options[@]}" showsrc "$package" 2>/dev/null |
  sed -n 's/^Version: //p' | sort -V | tail -1)
if [ -z "$current" ]; then
  echo "None of the versions of $package could be fetched, and the archive has no $package: $*" >&2
  exit 1
fi
echo "$package: none of $* is served any more; taking the suite's current $current." \
  "What is built from it will not be the same bytes as a build from $1." >&2
if [ -f "$work_dir/$package-$current/.unpacked" ]; then
  echo "$work_dir/$package-$current"
  exit 0
fi
fetch "$current" && exit 0
echo "$package $current could not be fetched either" >&2
exit 1
