#!/usr/bin/env bash
# Sets up, builds and then runs the windowed intro or the tests.
#   ./build.sh run    install what is missing, build, make data.qvx, start intro-windowed
#   ./build.sh test   the same set-up, then every test
#   ./build.sh build  the set-up alone
set -euo pipefail
cd "$(dirname "$0")"
action=${1:-run}
build_dir=${QVX_BUILD_DIR:-build}

# Debian 12 packages: compiler and build tools, the two libraries the intro
# stands on, libpng for the capture program, the test and benchmark
# frameworks, and the virtual X servers (Xvfb; Xorg with its dummy driver for
# real display-mode switches), window manager and tools that the
# real-window tests drive.
packages=(
  g++ cmake make pkg-config
  libsdl2-dev libopenmpt-dev libpng-dev
  libgtest-dev libbenchmark-dev
  xvfb openbox xdotool x11-utils wmctrl imagemagick sox
  xserver-xorg-core xserver-xorg-video-dummy
)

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

cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build_dir" -j"$(nproc)"

case "$action" in
  run)
    cd "$build_dir"
    exec ./intro-windowed
    ;;
  test)
    ctest --test-dir "$build_dir" --output-on-failure -j"$(nproc)"
    ;;
  build) ;;
  *)
    echo "usage: $0 [run|test|build]" >&2
    exit 2
    ;;
esac
