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
# What the build packs carries the commit's time (SOURCE_DATE_EPOCH).
source tools/release/source_date.sh

if [ "$action" = serve ]; then
  site=$build_dir/web/site
  [ -f "$site/qvx.wasm" ] || { echo "No site in $site: run ./build.sh web first." >&2; exit 1; }
  # The compressed copies with their Content-Encoding, the program as
  # application/wasm, caching headers (web/serve.py). QVX_ADDRESS=0.0.0.0
  # serves it to other machines too (a phone on the same network).
  exec python3 web/serve.py "$site" "${QVX_PORT:-8000}" "${QVX_ADDRESS:-127.0.0.1}"
fi

# Debian 12 packages. Building and running: compiler and build tools, the two
# libraries the intro stands on, the X11 and Wayland client headers (the
# presenters ask the libraries SDL has loaded about a lost display), libpng
# and FFmpeg's libraries for the capture program.
packages=(
  g++ cmake make pkg-config
  libsdl2-dev libopenmpt-dev libx11-dev libwayland-dev libpng-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
)
# The tests: the test and benchmark frameworks; the virtual X servers (Xvfb;
# Xorg with its dummy driver for real display-mode switches), window manager
# and tools that the real-window tests drive; the sound server (PulseAudio)
# that the sound test starts; the terminal (tmux) that the capture's progress
# line is tested in; the checkers of the installed desktop entries,
# metainfo and man pages; Python and unzip for the release's packing.
test_packages=(
  libgtest-dev libbenchmark-dev
  xvfb openbox xdotool x11-utils wmctrl imagemagick sox pulseaudio pulseaudio-utils tmux
  xserver-xorg-core xserver-xorg-video-dummy
  desktop-file-utils appstream man-db python3 unzip
)
# The package: dpkg-shlibdeps (dependencies read from the programs) and file.
package_packages=(dpkg-dev file)
# Windows: the mingw-w64 cross compilers (the posix thread model, which has
# std::thread), Debian's zlib for mingw, the tools that unpack the libraries'
# source packages, Wine, which runs make-data.exe during the build, and
# Python, which packs the zip.
windows_packages=(cmake make g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  libz-mingw-w64-dev dpkg-dev wine wine64 python3)
# Linux: debootstrap, which makes the Debian 11 system the programs are built
# in (its compilers and libraries), the binutils that link for both
# machines, qemu-user, which runs arm64's make-data during the build, and the
# tools of the Windows build's that unpack sources and pack archives.
linux_packages=(cmake make pkg-config binutils binutils-aarch64-linux-gnu debootstrap
  qemu-user-static dpkg-dev python3)
# The release: git for the source archive.
release_packages=(git)

case "$action" in
  run | build) options=(-DQVX_TESTS=OFF -DQVX_BENCHMARKS=OFF) ;;
  windows) packages=("${windows_packages[@]}") ;;
  linux) packages=("${linux_packages[@]}") ;;
  test)
    packages+=("${test_packages[@]}")
    options=(-DQVX_TESTS=ON -DQVX_BENCHMARKS=ON)
    ;;
  package)
    packages+=("${package_packages[@]}")
    build_dir=$package_dir
    # A Debian package's files live under /usr.
    options=(-DQVX_TESTS=OFF -DQVX_BENCHMARKS=OFF -DCMAKE_INSTALL_PREFIX=/usr)
    ;;
  release) packages=("${release_packages[@]}") ;;
  web)
    # The native build makes data.qvx (and intro-capture for the page's
    # tests); a build folder set up for the tests keeps them.
    options=()
    [ -f "$build_dir/CMakeCache.txt" ] || options=(-DQVX_TESTS=OFF -DQVX_BENCHMARKS=OFF)
    ;;
esac

# Elsewhere than Debian and its kin, the libraries come from the system's own
# packages by their upstream names, and CMake builds alone.
if ! command -v apt-get >/dev/null || ! command -v dpkg-query >/dev/null; then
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
Debian (12 or later).
OTHER
  case $action in
    run | build | test | web) command -v cmake >/dev/null || exit 1; packages=() ;;
    *) exit 1 ;;
  esac
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -q
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

if [ "$action" = package ]; then
  # The package's programs are hardened as Debian's own are.
  source packaging/hardening.sh
  hardening_options
  options+=("${hardened_options[@]}")
fi

# The release builds through the other actions.
[ "$action" = release ] && exec bash tools/release/release.sh

if [ "$action" = linux ]; then
  # The libraries, built once for each machine in a Debian 11 system kept in
  # ~/.cache/qvx-iv; video is left out of the capture program (see
  # linux/README.txt.in).
  for arch in x86_64 arm64; do
    read -r root prefix < <(linux/build_libraries.sh "$arch")
    dir=$build_dir/linux/$arch
    cache=$dir/CMakeCache.txt
    if [ -f "$cache" ] && ! grep -qxF "QVX_LINUX_PREFIX:STRING=$prefix" "$cache"; then
      rm -f "$cache"
    fi
    cmake -S . -B "$dir" -DCMAKE_TOOLCHAIN_FILE="$PWD/linux/toolchain.cmake" \
      -DQVX_LINUX_ROOT="$root" -DQVX_LINUX_ARCH="$arch" -DQVX_LINUX_PREFIX="$prefix" \
      -DQVX_TESTS=OFF -DQVX_BENCHMARKS=OFF -DQVX_VIDEO=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$dir" -j"$(nproc)"
    cmake --build "$dir" --target tarball
    cp "$dir"/qvx-iv-*-linux-"$arch".tar.gz "$build_dir/linux/"
  done
  ls "$build_dir/linux"/qvx-iv-*-linux-*.tar.gz
  exit 0
fi

if [ "$action" = windows ]; then
  # The libraries, cross-built once and kept in ~/.cache/qvx-iv; video is
  # left out of the capture program (see docs/windows.md).
  prefix=$(windows/build_libraries.sh)
  # A build folder set up against other libraries keeps what it found in
  # them: it starts afresh.
  cache=$build_dir/windows/CMakeCache.txt
  if [ -f "$cache" ] && ! grep -qxF "QVX_WINDOWS_PREFIX:PATH=$prefix" "$cache"; then
    rm -f "$cache"
  fi
  cmake -S . -B "$build_dir/windows" -DCMAKE_TOOLCHAIN_FILE="$PWD/windows/toolchain.cmake" \
    -DQVX_WINDOWS_PREFIX="$prefix" -DQVX_TESTS=OFF -DQVX_BENCHMARKS=OFF -DQVX_VIDEO=OFF \
    -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$build_dir/windows" -j"$(nproc)"
  cmake --build "$build_dir/windows" --target zip
  ls "$build_dir/windows"/qvx-iv-*-windows-x64.zip
  exit 0
fi

cmake -S . -B "$build_dir" "${options[@]}" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" -j"$(nproc)"

case "$action" in
  run)
    cd "$build_dir"
    exec ./intro-windowed
    ;;
  test)
    ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
    ;;
  package)
    (cd "$build_dir" && cpack -G DEB)
    ;;
  web)
    bash web/build_web.sh "$build_dir"
    ;;
  build) ;;
esac
