#!/usr/bin/env bash
# Both programs on a real Wayland compositor: installs weston, Xwayland and
# the libdecor plugin that draws title bars (the package recommends it),
# then runs the wayland_ tests of an existing test build for real (with
# QVX_WAYLAND_REQUIRED set they fail instead of skipping): the windowed
# program at zoom 1, 2 and 4 and the full-screen program, each with SDL's
# Wayland driver and through Xwayland, and both with the compositor killed
# in the middle of the show. CI runs them within the whole suite, with the
# same packages installed first and QVX_WAYLAND_REQUIRED set; this runs them
# alone.
#   tools/ci/wayland.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-${QVX_BUILD_DIR:-build}}

source tools/setup.sh
source tools/packages.sh
install_packages "${ci_wayland_packages[@]}"

QVX_WAYLAND_REQUIRED=1 ctest --test-dir "$build_dir" -R '^wayland_' --output-on-failure -j2
