#!/usr/bin/env bash
# Fetches and unpacks a Debian source package through a private source list,
# so that the machine's own apt lists stay as they are; prints the folder of
# the unpacked source. Versions are tried in the order given: the archive's
# index can name a revision whose files it no longer serves.
#   libs/fetch_debian_source.sh WORK_DIR PACKAGE VERSION [VERSION...]
# The source lands in WORK_DIR/PACKAGE-VERSION; a source already there is used
# as it is.
set -euo pipefail
[ $# -ge 3 ] || { echo "usage: $0 WORK_DIR PACKAGE VERSION [VERSION...]" >&2; exit 2; }
work_dir=$(realpath -m "$1")
package=$2
shift 2

# The tools that unpack a source package.
if ! command -v dpkg-source >/dev/null; then
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q >&2
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends \
    -o DPkg::Lock::Timeout=900 dpkg-dev >&2
fi

for version in "$@"; do
  target=$work_dir/$package-$version
  if [ -f "$target/.unpacked" ]; then
    echo "$target"
    exit 0
  fi
done

apt_dir=$work_dir/apt
mkdir -p "$apt_dir/sources" "$apt_dir/lists/partial"
# A copy of the machine's Debian entries as source entries; Debian's own
# archive where there are none to copy.
if [ -f /etc/apt/sources.list.d/debian.sources ]; then
  sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources \
    >"$apt_dir/sources/debian-src.sources"
elif grep -qs '^deb ' /etc/apt/sources.list; then
  sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >"$apt_dir/sources/debian-src.list"
else
  printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' \
    'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' \
    >"$apt_dir/sources/debian-src.sources"
fi
apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources"
             -o "Dir::State::Lists=$apt_dir/lists" -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache=
             -o APT::Sandbox::User=root)
# The index is fetched once for every package of a run; a day old, again.
if [ -z "$(find "$apt_dir/lists" -maxdepth 1 -name '*Sources*' -mmin -1440 2>/dev/null)" ]; then
  apt-get "${apt_options[@]}" update -q >&2
fi

for version in "$@"; do
  target=$work_dir/$package-$version
  download=$work_dir/download
  rm -rf "$download" "$target"
  mkdir -p "$download"
  if (cd "$download" && apt-get "${apt_options[@]}" source --download-only "$package=$version" >&2); then
    dsc=$(ls "$download"/*.dsc)
    dpkg-source --no-check -x "$dsc" "$target" >&2
    rm -f "$work_dir/${package}_"*.orig.tar.*
    touch "$target/.unpacked"
    rm -rf "$download"
    echo "$target"
    exit 0
  fi
  echo "$package $version could not be fetched; trying the next version" >&2
done
rm -rf "$download"
echo "None of the versions of $package could be fetched: $*" >&2
exit 1
