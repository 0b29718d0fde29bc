#!/usr/bin/env bash
# Builds the site into BUILD/web/site: the core compiled to WebAssembly with
# Debian's emscripten, libopenmpt from Debian's source package (fetched and
# unpacked into BUILD/web/openmpt, never kept in the repository), the page,
# and the data.qvx that the native build made in BUILD.
#   web/build_web.sh BUILD
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=$(realpath "${1:-build}")
web_dir=$build_dir/web
openmpt_version=0.6.9

# The compiler, the tools that unpack a source package, and the browser and
# DevTools client that the page's tests drive; ImageMagick and brotli for the
# site's pictures and compressed copies (web/make_site.py).
packages=(emscripten dpkg-dev chromium python3-websocket imagemagick brotli)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# libopenmpt's source: Debian's source package of the version the native
# build links, through a private source list, so that the machine's own apt
# lists stay as they are.
openmpt_dir=$web_dir/openmpt/libopenmpt-$openmpt_version
if [ ! -f "$openmpt_dir/libopenmpt/libopenmpt.h" ]; then
  apt_dir=$web_dir/openmpt/apt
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
  apt-get "${apt_options[@]}" update -q
  (cd "$web_dir/openmpt" && apt-get "${apt_options[@]}" source --download-only "libopenmpt=$openmpt_version-1" &&
     dpkg-source --no-check -x "libopenmpt_$openmpt_version-1.dsc" "libopenmpt-$openmpt_version" >/dev/null)
fi

# emscripten's tools run on node and look for Debian's node modules (acorn).
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S web -B "$web_dir" -DCMAKE_BUILD_TYPE=Release \
  -DOPENMPT_SOURCE_DIR="$openmpt_dir" -DQVX_DATA_FILE="$build_dir/data.qvx" >/dev/null
cmake --build "$web_dir" -j"$(nproc)"
echo "The site is in $web_dir/site"
