#!/usr/bin/env bash
# Cross-builds the libraries the Windows programs link, static, for
# x86_64-w64-mingw32, from Debian's source packages: SDL2, libopenmpt
# (libs/openmpt) and libpng (against Debian's mingw zlib). They are kept
# outside the clone, keyed by the versions, so that a second build on the same
# machine skips them; prints the prefix.
#   windows/build_libraries.sh [CACHE_DIR]     (default ~/.cache/qvx-iv)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source tools/setup.sh
cache_dir=$(realpath -m "${1:-$(qvx_cache_dir)}")

source libs/static_libraries.sh
libs_fetch "$cache_dir"

# The key: the compiler and every source's package and version, and the recipe
# (the common one, this script and the toolchain).
key=$( {
  x86_64-w64-mingw32-g++-posix --version | head -1
  dpkg-query -W -f='${Version}\n' libz-mingw-w64-dev
  libs_recipe
  cat windows/build_libraries.sh windows/toolchain.cmake
} | cache_key)
prefix=$cache_dir/windows-$key
if cache_ready "$prefix"; then
  echo "$prefix"
  exit 0
fi

work=$cache_dir/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work"
echo "Building the Windows libraries into $prefix (about 6 minutes on two cores)" >&2
libs_build "$cache_dir" "$work" "" -- -DCMAKE_TOOLCHAIN_FILE="$root/windows/toolchain.cmake" \
  -DQVX_WINDOWS_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix"
libs_notices "$prefix/notices"
rm -rf "$work"
cache_finish "$prefix"
echo "$prefix"
