#!/usr/bin/env bash
# What CI's later steps need, made ahead of them while the suites in front
# wait on clocks (.ci/run starts each part in the background at the lowest
# priority):
#   packages    every package of every step, in one install
#   systems     what mostly waits on the network and the disk: the
#               libraries' sources, fetched once, the minimal Debian systems
#               that the Linux build, the tarballs' tests and the
#               fresh-system test use, and Lighthouse
#   libraries   what keeps the processor busy: the Windows and Linux
#               libraries built into the cache
# Each lands where the step that needs it looks first (the cache, each under
# its lock; BUILD/web/lighthouse), so a step that comes before it is ready
# waits for it or makes it itself, and nothing here is looked at by a test
# that runs meanwhile.
#   tools/ci/prepare.sh packages|systems|libraries
set -euo pipefail
cd "$(dirname "$0")/../.."
source tools/setup.sh
source tools/packages.sh

# Every step's packages: one download, one dpkg run. Debian's npm only where
# there is no npm: one that came with another build of Node conflicts with it.
packages() {
  local npm=()
  command -v npm >/dev/null || npm=("${ci_lighthouse_packages[@]}")
  install_packages "${action_packages[@]}" "${ci_package_packages[@]}" "${ci_wayland_packages[@]}" \
    "${ci_fuzz_packages[@]}" "${ci_release_packages[@]}" "${npm[@]}"
  echo "prepare: every package installed"
}

timed() { # WHAT CMD...: CMD, its time said after it
  local what=$1 start
  shift
  start=$(date +%s)
  "$@" >/dev/null
  echo "prepare: $what in $(($(date +%s) - start)) s"
}

# The Linux libraries wait for their Debian 11 system should the systems be
# making it still.
libraries() {
  timed "the Windows libraries" windows/build_libraries.sh
  timed "the Linux x86_64 libraries" linux/build_libraries.sh x86_64
  timed "the Linux arm64 libraries" linux/build_libraries.sh arm64
}

systems() {
  source libs/static_libraries.sh
  timed "the libraries' sources" libs_fetch "$(qvx_cache_dir)"
  source linux/build_root_packages.sh
  timed "the Debian 11 build system" linux/debian_root.sh "$qvx_build_suite" "${qvx_build_packages[@]}"
  timed "the Debian 11 test system" linux/debian_root.sh bullseye
  timed "the Debian 13 test system" linux/debian_root.sh trixie "${linux_test_x_packages[@]}"
  timed "the fresh Debian 12" linux/debian_root.sh bookworm sudo
  timed "Lighthouse" bash tools/ci/lighthouse.sh
}

case ${1:-} in
  packages | systems | libraries) "$1" ;;
  *) echo "usage: $0 packages|systems|libraries" >&2; exit 2 ;;
esac
