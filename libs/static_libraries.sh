# Sourced: the static libraries the portable programs link, built from
# Debian's source packages with CMake into one prefix: SDL2, libopenmpt
# (libs/openmpt) and libpng. windows/build_libraries.sh and
# linux/build_libraries.sh give the toolchain, the options and the prefix.

# source_versions PACKAGE: the revisions of PACKAGE to try (libs/versions.txt).
source_versions() {
  awk -v name="$1" '$1 == name && $2 == "=" { $1 = $2 = ""; print }' \
    "$(dirname "${BASH_SOURCE[0]}")/versions.txt"
}
read -ra sdl_versions <<<"$(source_versions libsdl2)"
read -ra openmpt_versions <<<"$(source_versions libopenmpt)"
read -ra png_versions <<<"$(source_versions libpng1.6)"

# libs_fetch CACHE_DIR: unpacks the three sources into CACHE_DIR/src (once)
# and sets sdl_src, openmpt_src and png_src.
libs_fetch() {
  local src=$1/src
  sdl_src=$(libs/fetch_debian_source.sh "$src" libsdl2 "${sdl_versions[@]}")
  openmpt_src=$(libs/fetch_debian_source.sh "$src" libopenmpt "${openmpt_versions[@]}")
  png_src=$(libs/fetch_debian_source.sh "$src" libpng1.6 "${png_versions[@]}")
}

# libs_recipe: what a prefix's key holds besides the compiler: the sources'
# names and the common recipe.
libs_recipe() {
  basename "$sdl_src"; basename "$openmpt_src"; basename "$png_src"
  cat libs/static_libraries.sh libs/openmpt.cmake libs/openmpt/CMakeLists.txt
}

# libs_build CACHE_DIR WORK SDL_OPTIONS -- CMAKE_OPTIONS...: the three
# libraries configured with CMAKE_OPTIONS (the toolchain, the prefix), SDL2
# with SDL_OPTIONS as well (one word, options apart by spaces), built and
# installed; then their notices in the prefix's notices/ (NOTICES_DIR).
libs_build() {
  local cache_dir=$1 work=$2 sdl_options=$3 jobs=${QVX_JOBS:-$(nproc)}
  shift 4
  local common=("$@")
  configure() { # NAME SOURCE OPTIONS...
    local name=$1 src=$2
    shift 2
    # The file names the libraries report with are kept relative to the
    # cache, so that the programs hold no folder of this machine's.
    CFLAGS="-ffile-prefix-map=$cache_dir=qvx-iv" CXXFLAGS="-ffile-prefix-map=$cache_dir=qvx-iv" \
      cmake -S "$src" -B "$work/$name" "${common[@]}" -DCMAKE_BUILD_TYPE=Release "$@" >&2
    cmake --build "$work/$name" -j"$jobs" >&2
    cmake --install "$work/$name" >&2
  }
  # shellcheck disable=SC2086
  configure sdl2 "$sdl_src" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF $sdl_options
  configure png "$png_src" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
  configure openmpt libs/openmpt -DOPENMPT_SOURCE_DIR="$openmpt_src"
}

# libs_notices DIR: the notices of what the programs bundle, from the sources
# as built.
libs_notices() {
  mkdir -p "$1"
  cp "$sdl_src/LICENSE.txt" "$1/SDL2.txt"
  cp "$openmpt_src/LICENSE" "$1/libopenmpt.txt"
  cp "$png_src/LICENSE" "$1/libpng.txt"
}
