#!/usr/bin/env bash
# Sets up, builds and then runs the windowed intro, the tests, or makes the
# Debian package.
#   ./build.sh run      install what is missing, build, make data.qvx, start intro-windowed
#   ./build.sh test     the same set-up with the test tools, then every test
#   ./build.sh build    the set-up and build of `run` alone
#   ./build.sh package  build the Debian package into build-package/
#   ./build.sh web      the set-up and build of `run`, then the site for the
#                       browser in build/web/site (web/build_web.sh)
#   ./build.sh serve    serves that site on http://127.0.0.1:8000/ (QVX_PORT,
#                       QVX_ADDRESS)
#   ./build.sh windows  the Windows programs, cross-built, in
#                       build/windows/qvx-iv-VERSION-windows-x64.zip
#   ./build.sh linux    the programs for any Linux, x86-64 and arm64, in
#                       build/linux/qvx-iv-VERSION-linux-{x86_64,arm64}.tar.gz
#   ./build.sh release  every file a party publishes, with its checksums, in
#                       dist/qvx-iv-VERSION/ (tools/release/release.sh)
set -euo pipefail
cd "$(dirname "$0")"
usage() { echo "usage: $0 [run|test|build|package|web|serve|windows|linux|release]"; }
# The action is checked before anything is installed or built.
case "$#:${1:-run}" in
  [01]:run | 1:test | 1:build | 1:package | 1:web | 1:serve | 1:windows | 1:linux | 1:release) action=${1:-run} ;;
  1:-h | 1:--help) usage; exit 0 ;;
  *) usage >&2; exit 2 ;;
esac
build_dir=${QVX_BUILD_DIR:-build}
package_dir=${QVX_PACKAGE_DIR:-build-package}
jobs=${QVX_JOBS:-$(nproc)}
# What the build packs carries the commit's time (SOURCE_DATE_EPOCH).
source tools/release/source_date.sh
source tools/setup.sh

# The Debian 12 packages of every action (and of CI's own checks).
source tools/packages.sh

# Elsewhere than Debian and its kin, the libraries come from the system's own
# packages by their upstream names, and CMake builds alone.
no_apt() {
  cat >&2 <<'OTHER'
This system has no apt-get: build.sh installs nothing here. The build needs,
by their upstream names (the -dev or -devel packages where a system splits
them):
  a C++20 compiler (GCC 10 or later, or Clang 12 or later), CMake 3.25 or
  later, make, pkg-config, SDL2 (2.0.18 or later; the releases have 2.26),
  libopenmpt (0.6 or later), libX11's and libwayland-client's headers,
  libpng and zlib;
  for the capture's video, FFmpeg's libavformat, libavcodec, libavutil,
  libswscale and libswresample (or -DQVX_VIDEO=OFF without them); for the
  tests, GoogleTest and Google Benchmark.
With those installed, CMake alone builds it:
  cmake -S . -B build -DQVX_TESTS=OFF -DQVX_BENCHMARKS=OFF
  cmake --build build -j"$(nproc)"
  cd build && ./intro-windowed
The package, the Windows zip, the Linux tarballs and the release are made on
Debian 12.
OTHER
}

# setup PACKAGE...: what the action needs, installed (through sudo when not
# root); without apt-get, what it needs is said instead.
setup() {
  if command -v apt-get >/dev/null && command -v dpkg-query >/dev/null; then
    install_packages "$@"
    return
  fi
  no_apt
  case $action in
    run | build | test | web) command -v cmake >/dev/null || exit 1 ;;
    *) exit 1 ;;
  esac
}

# configure_and_build DIR OPTION...: CMake's build folder DIR configured with
# the options and built. With QVX_CHECK_SETUP=1 (the fresh-system test), only
# the first library is compiled, and the action stops there: that proves its
# set-up without the whole build's time.
configure_and_build() {
  local dir=$1
  shift
  cmake -S . -B "$dir" "$@" >/dev/null
  if [ "${QVX_CHECK_SETUP:-}" = 1 ]; then
    cmake --build "$dir" --target qvx_png -j"$jobs"
    echo "The set-up of '$action' is complete: $dir configured, its first library compiled."
    exit 0
  fi
  cmake --build "$dir" -j"$jobs"
}

native_build() { # OPTION...: the native programs in $build_dir
  configure_and_build "$build_dir" "$@" -DCMAKE_BUILD_TYPE=Release
}

# cross_build NAME PREFIX_OPTION TOOLCHAIN OPTION... TARGET: a cross build in
# $build_dir/NAME against the prefix of the libraries it links (PREFIX_OPTION,
# VARIABLE:TYPE=FOLDER, as the cache holds it), then its
# packing target. A build folder set up against other libraries keeps what it
# found in them: it starts afresh.
cross_build() {
  local dir=$build_dir/$1 prefix_option=$2 toolchain=$3
  shift 3
  local options=("${@:1:$#-1}") target=${*: -1}
  local cache=$dir/CMakeCache.txt
  if [ -f "$cache" ] && ! grep -qxF "$prefix_option" "$cache"; then
    rm -f "$cache"
  fi
  configure_and_build "$dir" -DCMAKE_TOOLCHAIN_FILE="$PWD/$toolchain" "-D$prefix_option" \
    "${options[@]}" -DQVX_TESTS=OFF -DQVX_BENCHMARKS=OFF -DQVX_VIDEO=OFF -DCMAKE_BUILD_TYPE=Release
  cmake --build "$dir" --target "$target"
}

action_run() {
  setup "${packages[@]}"
  native_build -DQVX_TESTS=OFF -DQVX_BENCHMARKS=OFF
  echo "Starting $build_dir/intro-windowed (Escape ends it)"
  cd "$build_dir"
  exec ./intro-windowed
}

action_build() {
  setup "${packages[@]}"
  native_build -DQVX_TESTS=OFF -DQVX_BENCHMARKS=OFF
  echo "The programs and data.qvx are in $build_dir/"
}

action_test() {
  setup "${packages[@]}" "${test_packages[@]}"
  native_build -DQVX_TESTS=ON -DQVX_BENCHMARKS=ON
  ctest --test-dir "$build_dir" --output-on-failure -j"$(test_jobs "$jobs")"
}

action_package() {
  setup "${packages[@]}" "${package_packages[@]}"
  # The package's programs are hardened as Debian's own are; its files live
  # under /usr.
  source packaging/hardening.sh
  hardening_options
  build_dir=$package_dir
  native_build -DQVX_TESTS=OFF -DQVX_BENCHMARKS=OFF -DCMAKE_INSTALL_PREFIX=/usr "${hardened_options[@]}"
  (cd "$build_dir" && cpack -G DEB)
  ls "$build_dir"/qvx-iv_*.deb
}

action_web() {
  setup "${packages[@]}"
  # The native build makes data.qvx (and intro-capture for the page's
  # tests); a build folder set up for the tests keeps them.
  local options=()
  [ -f "$build_dir/CMakeCache.txt" ] || options=(-DQVX_TESTS=OFF -DQVX_BENCHMARKS=OFF)
  if [ "${QVX_CHECK_SETUP:-}" = 1 ]; then
    # What the page needs is checked on its own: the native build's set-up
    # is run's.
    bash web/build_web.sh "$build_dir"
    exit 0
  fi
  native_build "${options[@]}"
  bash web/build_web.sh "$build_dir"
}

action_serve() {
  local site=$build_dir/web/site
  [ -f "$site/qvx.wasm" ] || { echo "No site in $site: run ./build.sh web first." >&2; exit 1; }
  # The compressed copies with their Content-Encoding, the program as
  # application/wasm, caching headers (web/serve.py). QVX_ADDRESS=0.0.0.0
  # serves it to other machines too (a phone on the same network).
  exec python3 web/serve.py "$site" "${QVX_PORT:-8000}" "${QVX_ADDRESS:-127.0.0.1}"
}

action_windows() {
  setup "${windows_packages[@]}"
  # The libraries, cross-built once and kept in ~/.cache/qvx-iv; video is
  # left out of the capture program (see docs/windows.md).
  local prefix
  prefix=$(windows/build_libraries.sh)
  cross_build windows "QVX_WINDOWS_PREFIX:PATH=$prefix" windows/toolchain.cmake zip
  ls "$build_dir/windows"/qvx-iv-*-windows-x64.zip
}

action_linux() {
  setup "${linux_packages[@]}"
  # The libraries, built once for each machine in a Debian 11 system kept in
  # ~/.cache/qvx-iv; video is left out of the capture program (see
  # linux/README.txt.in).
  local arch root prefix
  for arch in x86_64 arm64; do
    read -r root prefix < <(linux/build_libraries.sh "$arch")
    cross_build "linux/$arch" "QVX_LINUX_PREFIX:STRING=$prefix" linux/toolchain.cmake \
      -DQVX_LINUX_ROOT="$root" -DQVX_LINUX_ARCH="$arch" tarball
    cp "$build_dir/linux/$arch"/qvx-iv-*-linux-"$arch".tar.gz "$build_dir/linux/"
  done
  ls "$build_dir/linux"/qvx-iv-*-linux-*.tar.gz
}

action_release() {
  setup "${release_packages[@]}"
  # The release builds through the other actions, each with its own set-up.
  exec bash tools/release/release.sh
}

"action_$action"
