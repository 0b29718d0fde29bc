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
cache_dir=$(realpath -m "${1:-${QVX_CACHE_DIR:-$HOME/.cache/qvx-iv}}")
source_dir=$cache_dir/src
jobs=${QVX_JOBS:-$(nproc)}

# Versions to try, newest first: the archive's index can name a revision whose
# files it no longer serves.
sdl_versions=(2.26.5+dfsg-1)
openmpt_versions=(0.6.9-1)
png_versions=(1.6.39-2+deb12u6 1.6.39-2+deb12u5 1.6.39-2+deb12u4 1.6.39-2)

fetch() { libs/fetch_debian_source.sh "$source_dir" "$@"; }
sdl_src=$(fetch libsdl2 "${sdl_versions[@]}")
openmpt_src=$(fetch libopenmpt "${openmpt_versions[@]}")
png_src=$(fetch libpng1.6 "${png_versions[@]}")

# The key: the compiler and every source's package and version, and the recipe
# (this script and libopenmpt's CMake).
key=$( {
  x86_64-w64-mingw32-g++-posix --version | head -1
  dpkg-query -W -f='${Version}\n' libz-mingw-w64-dev
  basename "$sdl_src"; basename "$openmpt_src"; basename "$png_src"
  cat windows/build_libraries.sh windows/toolchain.cmake libs/openmpt.cmake libs/openmpt/CMakeLists.txt
} | sha256sum | cut -c1-16)
prefix=$cache_dir/windows-$key
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work=$cache_dir/work-$key
rm -rf "$work" "$prefix"
mkdir -p "$work"
configure() { # NAME SOURCE OPTIONS...
  local name=$1 src=$2
  shift 2
  # The file names the libraries report with are kept relative to the cache,
  # so that the programs hold no folder of this machine's.
  CFLAGS="-ffile-prefix-map=$cache_dir=qvx-iv" CXXFLAGS="-ffile-prefix-map=$cache_dir=qvx-iv" \
    cmake -S "$src" -B "$work/$name" -DCMAKE_TOOLCHAIN_FILE="$root/windows/toolchain.cmake" \
    -DQVX_WINDOWS_PREFIX="$prefix" -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_BUILD_TYPE=Release "$@" >&2
  cmake --build "$work/$name" -j"$jobs" >&2
  cmake --install "$work/$name" >&2
}
echo "Building the Windows libraries into $prefix (about 12 minutes on two cores)" >&2
configure sdl2 "$sdl_src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
configure png "$png_src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
configure openmpt libs/openmpt -DOPENMPT_SOURCE_DIR="$openmpt_src"
# The notices of what the programs bundle, from the sources as built.
mkdir -p "$prefix/notices"
cp "$sdl_src/LICENSE.txt" "$prefix/notices/SDL2.txt"
cp "$openmpt_src/LICENSE" "$prefix/notices/libopenmpt.txt"
cp "$png_src/LICENSE" "$prefix/notices/libpng.txt"
rm -rf "$work"
touch "$prefix/.complete"
echo "$prefix"
