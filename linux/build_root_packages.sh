# Sourced: the packages of the Debian 11 system the portable programs are
# built in (linux/debian_root.sh). Its glibc (2.31) is the oldest the
# programs run on; its GCC 10 and static C++ runtime, built against that
# glibc, go into them. The desktop's libraries are there only for their
# headers and names: SDL loads them at run time where the system has them.
# zlib is linked in from its static library.
qvx_build_suite=bullseye
qvx_desktop_dev=(libx11-dev libxext-dev libxcursor-dev libxi-dev libxrandr-dev libxss-dev
  libxfixes-dev libxinerama-dev libxkbcommon-dev libwayland-dev libegl-dev libpulse-dev
  libasound2-dev zlib1g-dev)
qvx_build_packages=(g++ make crossbuild-essential-arm64 wayland-protocols "${qvx_desktop_dev[@]}"
  "${qvx_desktop_dev[@]/%/:arm64}")
