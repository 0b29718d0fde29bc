# What the tests of the portable Linux programs share, on top of the
# real-window libraries (tests/window/lib.sh and windowed_lib.sh). Arguments
# of every test: the native build folder (./build.sh linux puts the tarballs
# in its linux/), then the native intro-capture, window-tool and
# windowed-check.
#
#   lx_require               Exits 77 (skip) when the tarballs are missing;
#                            with QVX_LINUX_REQUIRED=1 that fails.
#   lx_unpack ARCH DIR       Unpacks ARCH's tarball into DIR; sets LX_FOLDER
#                            to the folder it holds.
#   lx_root SUITE [PKG...]   Sets LX_ROOT to a minimal Debian system of that
#                            suite with those packages (linux/debian_root.sh,
#                            kept in the cache), after checking that it holds
#                            none of the libraries the programs bundle.
#   LX_X_LIBS                The X client libraries a desktop has, which
#                            SDL loads: the windowed test adds them to Debian 13.
#   lx_in_root DIR CMD...    Runs CMD inside LX_ROOT in its folder DIR (a
#                            folder inside the root, as the root sees it), with
#                            a bare environment but for DISPLAY and
#                            SDL_AUDIODRIVER.
#   lx_root_command DIR CMD...  Sets LX_COMMAND to that command, for win_run.
#   lx_capture_run           The capture's run over every phase: frames from
#                            the fade-in to the end of the exit sequence.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/../window/lib.sh"
source "$here/../window/windowed_lib.sh"
LX_TOP=$(cd "$here/../.." && pwd)
LX_BUILD=$1 LX_CAPTURE=$2 LX_TOOL=$3 LX_CHECK=$4
LX_FRAMES=1,128,256,257,290,316,317,700,1000,1199,1201,1280,1321,1400,1500
lx_capture_run=(--frames "$LX_FRAMES" --escape-at 1200 --quiet)
source "$LX_TOP/tools/packages.sh"
LX_X_LIBS=("${linux_test_x_packages[@]}")

lx_tarball() { ls "$LX_BUILD"/linux/qvx-iv-*-linux-"$1".tar.gz 2>/dev/null | head -n 1; }

lx_require() {
  local missing=""
  [ -n "$(lx_tarball x86_64)" ] && [ -n "$(lx_tarball arm64)" ] ||
    missing="the tarballs in $LX_BUILD/linux (./build.sh linux)"
  command -v debootstrap >/dev/null || missing="${missing:+$missing and }debootstrap"
  [ "$(id -u)" = 0 ] || missing="${missing:+$missing and }root rights (chroot)"
  [ -z "$missing" ] && return 0
  [ "${QVX_LINUX_REQUIRED:-0}" = 1 ] && { echo "FAIL: needs $missing" >&2; exit 1; }
  echo "SKIP: needs $missing"
  exit 77
}

lx_unpack() {
  local tarball
  tarball=$(lx_tarball "$1")
  mkdir -p "$2"
  tar -xzf "$tarball" -C "$2" || win_fail "cannot unpack $tarball"
  LX_FOLDER=$2/$(basename "$tarball" .tar.gz)
  [ -d "$LX_FOLDER" ] || win_fail "$(basename "$tarball") holds no folder of its own name"
}

lx_root() {
  LX_ROOT=$("$LX_TOP/linux/debian_root.sh" "$@") || win_fail "no Debian $1 system"
  local found
  found=$(find "$LX_ROOT/usr/lib" "$LX_ROOT/lib" -name 'libSDL2*' -o -name 'libopenmpt*' -o -name 'libpng*' \
    2>/dev/null | head -n 3)
  [ -z "$found" ] || win_fail "the Debian $1 system holds a library the programs bundle: $found"
}

lx_root_command() {
  local dir=$1
  shift
  LX_COMMAND=(env -i PATH=/usr/bin:/bin HOME=/root ${DISPLAY:+DISPLAY=$DISPLAY}
    ${SDL_AUDIODRIVER:+SDL_AUDIODRIVER=$SDL_AUDIODRIVER}
    "$(command -v chroot)" "$LX_ROOT" /bin/sh -c 'cd "$1" && shift && exec "$@"' sh "$dir" "$@")
}

lx_in_root() {
  lx_root_command "$@"
  "${LX_COMMAND[@]}"
}
