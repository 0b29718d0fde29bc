#!/usr/bin/env bash
# The Windows programs: the zip built (./build.sh windows: the cross-built
# libraries come from ~/.cache/qvx-iv when an earlier run left them there,
# about 12 minutes otherwise), then the tests under Wine, which must run:
# each in its own Wine prefix, side by side (the sound test alone).
#   tools/ci/windows.sh [BUILD]      BUILD: the native build with the tests (build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-${QVX_BUILD_DIR:-build}}
QVX_BUILD_DIR=$build_dir bash ./build.sh windows
QVX_WINDOWS_REQUIRED=1 ctest --test-dir "$build_dir" -R '^windows_' --output-on-failure -j8
