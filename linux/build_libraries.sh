#!/usr/bin/env bash
# Builds the libraries the portable Linux programs link, static, for one
# machine (x86_64 or arm64), with the GCC 10 of a Debian 11 system against its
# glibc 2.31, from Debian's source packages (libs/static_libraries.sh). SDL2
# is built to load the desktop's libraries at run time (X11, Wayland,
# PulseAudio, which PipeWire's desktops serve too, ALSA), so that the programs
# need none of them to start. The Debian 11 system comes from
# linux/debian_root.sh; the libraries are installed inside it, under /opt,
# keyed by the compiler, the versions and the recipe, so that a second build
# on the same machine skips them. Prints the system's folder and the prefix
# inside it.
#   linux/build_libraries.sh ARCH      (QVX_CACHE_DIR: default ~/.cache/qvx-iv)
set -euo pipefail
cd "$(dirname "$0")/.."
top=$(pwd)
arch=${1:?usage: linux/build_libraries.sh x86_64|arm64}
case $arch in
  x86_64) triplet=x86_64-linux-gnu ;;
  arm64) triplet=aarch64-linux-gnu ;;
  *) echo "linux/build_libraries.sh: no machine $arch (x86_64 or arm64)" >&2; exit 2 ;;
esac
source tools/setup.sh
cache_dir=$(qvx_cache_dir)

source linux/build_root_packages.sh
root=$(linux/debian_root.sh "$qvx_build_suite" "${qvx_build_packages[@]}")
source libs/static_libraries.sh
libs_fetch "$cache_dir"

key=$( {
  "$root/usr/bin/$triplet-g++-10" --version | head -1
  ld --version | head -1
  libs_recipe
  cat linux/build_libraries.sh linux/toolchain.cmake
} | cache_key)
prefix=/opt/qvx-iv/$arch-$key
if cache_ready "$root$prefix"; then
  echo "$root $prefix"
  exit 0
fi

work=$cache_dir/work-linux-$arch-$key
rm -rf "$work" "$root$prefix"
mkdir -p "$work"
echo "Building the Linux $arch libraries into $root$prefix" >&2
# Only what SDL loads itself when it starts: no library beside glibc is
# named in the programs. Wayland's protocol code comes from Debian 11's own
# scanner, which writes it for Debian 11's libwayland. libdecor is missing from Debian 11: on Wayland,
# SDL draws no window frame of its own and prefers X11 (Xwayland).
sdl_options="-DSDL_X11_SHARED=ON -DSDL_WAYLAND_SHARED=ON -DSDL_PULSEAUDIO_SHARED=ON
  -DSDL_ALSA_SHARED=ON -DSDL_WAYLAND_LIBDECOR=OFF -DSDL_PIPEWIRE=OFF -DSDL_JACK=OFF
  -DSDL_SNDIO=OFF -DSDL_KMSDRM=OFF -DWAYLAND_SCANNER=$root/usr/bin/wayland-scanner"
libs_build "$cache_dir" "$work" "$sdl_options" -- -DCMAKE_TOOLCHAIN_FILE="$top/linux/toolchain.cmake" \
  -DQVX_LINUX_ROOT="$root" -DQVX_LINUX_ARCH="$arch" -DQVX_LINUX_PREFIX="$prefix" \
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_STAGING_PREFIX="$root$prefix"
libs_notices "$root$prefix/notices"
# zlib and GCC's runtime come as Debian 11 built them.
cp "$root/usr/share/doc/zlib1g/copyright" "$root$prefix/notices/zlib.txt"
cp "$root/usr/share/doc/gcc-10-base/copyright" "$root$prefix/notices/gcc-runtime.txt"
rm -rf "$work"
cache_finish "$root$prefix"
echo "$root $prefix"
