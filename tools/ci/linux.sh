#!/usr/bin/env bash
# The portable Linux programs: both tarballs built (./build.sh linux: the
# Debian 11 system and the libraries come from ~/.cache/qvx-iv when an
# earlier run left them there), then their tests in minimal Debian 11 and 13
# systems (kept in the same cache) and under qemu-user, which must run; the
# two tests side by side (each copies the programs into its own folder of
# the systems).
#   tools/ci/linux.sh [BUILD]      BUILD: the native build with the tests (build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build_dir=${1:-${QVX_BUILD_DIR:-build}}
start=$(date +%s)
QVX_BUILD_DIR=$build_dir bash ./build.sh linux
echo "== ./build.sh linux took $(($(date +%s) - start)) s"
start=$(date +%s)
QVX_LINUX_REQUIRED=1 ctest --test-dir "$build_dir" -R '^linux_' --output-on-failure -j2
echo "== the Linux tests took $(($(date +%s) - start)) s"
