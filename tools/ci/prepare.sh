#!/usr/bin/env bash
# What CI's later steps need, made ahead of them while the suites in front
# wait on clocks (.ci/run starts it in the background at the lowest
# priority): every package of every step in one install, then, two at a
# time, the libraries' sources fetched once and the Windows and Linux
# libraries built into the cache, and the minimal Debian systems that the
# Linux build, the tarballs' tests and the fresh-system test use, and
# Lighthouse. Each lands where the step that needs it looks first (the
# cache, each under its lock; BUILD/web/lighthouse), so a step that comes
# before it is ready waits for it or makes it itself, and nothing here is
# looked at by a test that runs meanwhile.
#   tools/ci/prepare.sh packages | made
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/setup.sh
source tools/packages.sh

# Every step's packages: one download, one dpkg run. Debian's npm only where
# there is no npm: one that came with another build of Node conflicts with it.
packages() {
  local npm=()
  command -v npm >/dev/null || npm=("${ci_lighthouse_packages[@]}")
  install_packages "${packages[@]}" "${test_packages[@]}" "${package_packages[@]}" \
    "${windows_packages[@]}" "${linux_packages[@]}" "${release_packages[@]}" "${web_packages[@]}" \
    "${ci_package_packages[@]}" "${ci_wayland_packages[@]}" "${ci_fuzz_packages[@]}" \
    "${ci_release_packages[@]}" "${npm[@]}"
  echo "prepare: every package installed"
}

timed() { # WHAT CMD...: CMD, its time said after it
  local what=$1 start
  shift
  start=$(date +%s)
  "$@" >/dev/null
  echo "prepare: $what in $(($(date +%s) - start)) s"
}

# The sources, then the libraries built from them; the Linux ones wait for
# their Debian 11 system should the other half be making it.
libraries() {
  source libs/static_libraries.sh
  timed "the libraries' sources" libs_fetch "$(qvx_cache_dir)"
  timed "the Windows libraries" windows/build_libraries.sh
  timed "the Linux x86_64 libraries" linux/build_libraries.sh x86_64
  timed "the Linux arm64 libraries" linux/build_libraries.sh arm64
}

systems() {
  source linux/build_root_packages.sh
  timed "the Debian 11 build system" linux/debian_root.sh "$qvx_build_suite" "${qvx_build_packages[@]}"
  timed "the Debian 11 test system" linux/debian_root.sh bullseye
  timed "the Debian 13 test system" linux/debian_root.sh trixie "${linux_test_x_packages[@]}"
  timed "the fresh Debian 12" linux/debian_root.sh bookworm sudo
  timed "Lighthouse" bash tools/ci/lighthouse.sh
}

made() {
  libraries >"$log_dir/prepare-libraries.log" 2>&1 &
  local first=$!
  systems >"$log_dir/prepare-systems.log" 2>&1 &
  local second=$! status=0
  wait "$first" || { status=1; echo "prepare: the libraries failed:"; tail -n 40 "$log_dir/prepare-libraries.log"; }
  wait "$second" || { status=1; echo "prepare: the systems failed:"; tail -n 40 "$log_dir/prepare-systems.log"; }
  grep -h '^prepare:' "$log_dir/prepare-libraries.log" "$log_dir/prepare-systems.log"
  return "$status"
}

log_dir=$(realpath -m "${QVX_LOG_DIR:-${QVX_BUILD_DIR:-build}/logs}")/ci
mkdir -p "$log_dir"
case ${1:-} in
  packages | made) "$1" ;;
  *) echo "usage: $0 packages|made" >&2; exit 2 ;;
esac
