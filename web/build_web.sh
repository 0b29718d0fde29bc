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

# The compiler, the browser the page's tests drive and the site's tools
# (tools/packages.sh).
source tools/setup.sh
source tools/packages.sh
install_packages "${web_packages[@]}"

# libopenmpt's source: Debian's source package of the version the other
# builds bundle (libs/versions.txt).
source libs/static_libraries.sh
openmpt_dir=$(libs/fetch_debian_source.sh "$web_dir/openmpt" libopenmpt "${openmpt_versions[@]}")

# emscripten's tools run on node and look for Debian's node modules (acorn).
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
emcmake cmake -S web -B "$web_dir" -DCMAKE_BUILD_TYPE=Release \
  -DOPENMPT_SOURCE_DIR="$openmpt_dir" -DQVX_DATA_FILE="$build_dir/data.qvx" >/dev/null
# The fresh-system test stops once emscripten has compiled one file of the
# core as the build does (the first target, libopenmpt, takes minutes).
if [ "${QVX_CHECK_SETUP:-}" = 1 ]; then
  em++ -std=c++20 -O2 -msse2 -msimd128 -I. -c picture/pace.cpp -o "$web_dir/setup-check.o"
  echo "The set-up of 'web' is complete: $web_dir configured, a file of the core compiled."
  exit 0
fi
cmake --build "$web_dir" -j"${QVX_JOBS:-$(nproc)}"
echo "The site is in $web_dir/site"
