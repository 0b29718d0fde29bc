#!/usr/bin/env bash
# Each action of build.sh as the first command on a fresh Debian 12, run by a
# user with sudo rights (not root): a minimal system made with debootstrap,
# the user and sudo added, a clone of the project in the user's home. Each
# action gets a fresh copy of that system (an overlay) and runs with
# QVX_CHECK_SETUP=1: its set-up installs what it needs, CMake configures and
# the first library compiles, then it stops (a whole build proves no more
# about the set-up). Every action's packages are downloaded once, into one
# folder kept between runs, which each action's system sees through an
# overlay of its own (what an action downloads beyond it is not kept); the
# libraries that the windows and linux actions cross-build are taken from
# this machine's cache (~/.cache/qvx-iv), where the builds before put them.
#   tools/ci/fresh_debian.sh [ACTION...]     (default: every action)
# Root is needed for the system and the mounts. Logs: BUILD/logs/fresh-ACTION.log
# (QVX_LOG_DIR).
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$(pwd)
source tools/setup.sh
source tools/packages.sh
[ "$(id -u)" = 0 ] || { echo "tools/ci/fresh_debian.sh: run it as root (mounts, chroot)" >&2; exit 1; }
actions=("$@")
((${#actions[@]})) || actions=(web run windows test package linux release)
cache_dir=$(qvx_cache_dir)
log_dir=$(realpath -m "${QVX_LOG_DIR:-${QVX_BUILD_DIR:-build}/logs}")
mkdir -p "$log_dir"

# A Debian 12 as debootstrap makes it, with sudo, which a desktop install has.
base=$(linux/debian_root.sh bookworm sudo)
user=newcomer

# The packages of every action, downloaded into one folder.
archives=$cache_dir/fresh-debian-archives
mkdir -p "$archives/partial"

work=$(mktemp -d "${TMPDIR:-/tmp}/qvx-fresh-XXXXXX")
merged=$work/root
cleanup() {
  mountpoint -q "$merged" && umount -R "$merged"
  rm -rf "$work"
}
trap cleanup EXIT

# fresh_system ARCHIVES: a new copy of the base in $merged, its user and
# clone ready; its apt archive the shared folder itself ("shared", for the
# download) or an overlay of its own on it ("own").
fresh_system() {
  mountpoint -q "$merged" && umount -R "$merged"
  rm -rf "$work/upper" "$work/overlay-work" "$work/archives-upper" "$work/archives-work"
  mkdir -p "$work/upper" "$work/overlay-work" "$merged"
  mount -t overlay overlay -o "lowerdir=$base,upperdir=$work/upper,workdir=$work/overlay-work" "$merged"
  mount --rbind /dev "$merged/dev"
  mount -t proc proc "$merged/proc"
  mount -t tmpfs tmpfs "$merged/tmp"
  if [ "$1" = shared ]; then
    mount --bind "$archives" "$merged/var/cache/apt/archives"
  else
    mkdir -p "$work/archives-upper" "$work/archives-work"
    mount -t overlay overlay \
      -o "lowerdir=$archives,upperdir=$work/archives-upper,workdir=$work/archives-work" \
      "$merged/var/cache/apt/archives"
  fi
  cp /etc/resolv.conf "$merged/etc/resolv.conf"
  echo "127.0.1.1 $(hostname)" >>"$merged/etc/hosts"
  cp /etc/apt/sources.list.d/debian.sources "$merged/etc/apt/sources.list.d/" 2>/dev/null || true
  # No services start in a chroot; dpkg need not wait for the disk, nor
  # unpack the manuals and translations no build reads (the packages are
  # installed all the same).
  printf '#!/bin/sh\nexit 101\n' >"$merged/usr/sbin/policy-rc.d"
  chmod +x "$merged/usr/sbin/policy-rc.d"
  printf '%s\n' force-unsafe-io path-exclude=/usr/share/man/* path-exclude=/usr/share/locale/* \
    path-exclude=/usr/share/doc/* path-include=/usr/share/doc/*/copyright \
    >"$merged/etc/dpkg/dpkg.cfg.d/quick"
  chroot "$merged" useradd --create-home --shell /bin/bash "$user"
  echo "$user ALL=(ALL) NOPASSWD: ALL" >"$merged/etc/sudoers.d/$user"
  local home=$merged/home/$user
  git clone -q "$repo" "$home/qvx-iv"
  chroot "$merged" chown -R "$user:" "/home/$user/qvx-iv"
  # The cache at its own path: the libraries' pkg-config files name it. The
  # folders above it are opened to the user (root's home is closed).
  mkdir -p "$merged$cache_dir"
  mount --bind "$cache_dir" "$merged$cache_dir"
  local dir=$cache_dir
  while [ "$dir" != / ]; do
    dir=$(dirname "$dir")
    chmod o+x "$merged$dir"
  done
}

# Several actions: their packages downloaded once, then each action in a run
# of this script of its own, two at a time (installing waits more on the
# disk than on the processor).
if ((${#actions[@]} > 1)); then
  start=$(date +%s)
  # One download into the folder at a time: another run on this machine may
  # be filling it.
  exec {lock}>>"$archives.lock"
  flock "$lock"
  fresh_system shared
  chroot "$merged" env DEBIAN_FRONTEND=noninteractive apt-get -q update >"$log_dir/fresh-download.log" 2>&1 &&
    chroot "$merged" env DEBIAN_FRONTEND=noninteractive apt-get -q install -y --download-only \
      --no-install-recommends "${action_packages[@]}" \
      >>"$log_dir/fresh-download.log" 2>&1 ||
    { echo "FAIL: the actions' packages could not be downloaded (log $log_dir/fresh-download.log):" >&2
      tail -n 30 "$log_dir/fresh-download.log" >&2; exit 1; }
  echo "== every action's packages downloaded in $(($(date +%s) - start)) s:" \
    "$(du -sh "$archives" | cut -f1) kept in $archives"
  cleanup
  trap - EXIT
  exec {lock}>&-
  status=0
  printf '%s\n' "${actions[@]}" | xargs -P 2 -I '{}' bash "$0" '{}' || status=1
  ((status == 0)) || { echo "FAIL: an action was not set up on a fresh Debian 12 (logs in $log_dir)" >&2; exit 1; }
  echo "Every action set itself up on a fresh Debian 12."
  exit 0
fi
action=${actions[0]}
fresh_system own
log=$log_dir/fresh-$action.log
start=$(date +%s)
if chroot "$merged" su --login "$user" --command \
     "cd qvx-iv && QVX_CHECK_SETUP=1 QVX_CACHE_DIR=$cache_dir QVX_JOBS=1 ./build.sh $action" >"$log" 2>&1 &&
   grep -q "^The set-up of '$action' is complete" "$log"; then
  echo "== ./build.sh $action, the first command of a sudo user on a fresh Debian 12:" \
    "set up in $(($(date +%s) - start)) s: $(grep "^The set-up of" "$log")"
else
  echo "FAIL: ./build.sh $action on a fresh Debian 12 (log $log):" >&2
  tail -n 30 "$log" >&2
  exit 1
fi
