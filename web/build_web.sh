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
# build links.
openmpt_dir=$(libs/fetch_debian_source.sh "$web_dir/openmpt" libopenmpt "$openmpt_version-1")

# emscripten's tools run on node and look for Debian's node modules (acorn).
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S web -B "$web_dir" -DCMAKE_BUILD_TYPE=Release \
  -DOPENMPT_SOURCE_DIR="$openmpt_dir" -DQVX_DATA_FILE="$build_dir/data.qvx" >/dev/null
cmake --build "$web_dir" -j"$(nproc)"
echo "The site is in $web_dir/site"
