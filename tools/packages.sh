# Sourced by build.sh, the site's build and the CI scripts: the Debian 12
# packages each of them installs (install_packages in tools/setup.sh), in one
# place, so that CI can install all of them at once.

# build.sh's actions. Building and running: compiler and build tools, the two
# libraries the intro stands on, the X11 and Wayland client headers (the
# presenters ask the libraries SDL has loaded about a lost display), libpng
# and FFmpeg's libraries for the capture program.
packages=(
  g++ cmake make pkg-config
  libsdl2-dev libopenmpt-dev libx11-dev libwayland-dev libpng-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev libswresample-dev
)
# The tests: the test and benchmark frameworks; the virtual X servers (Xvfb;
# Xorg with its dummy driver for real display-mode switches), window manager
# and tools that the real-window tests drive; the sound server (PulseAudio)
# that the sound test starts; the terminal (tmux) that the capture's progress
# line is tested in; the checkers of the installed desktop entries,
# metainfo and man pages; Python and unzip for the release's packing.
test_packages=(
  libgtest-dev libbenchmark-dev
  xvfb openbox xdotool x11-utils wmctrl imagemagick sox pulseaudio pulseaudio-utils tmux
  xserver-xorg-core xserver-xorg-video-dummy
  desktop-file-utils appstream man-db python3 unzip
)
# The package: dpkg-shlibdeps (dependencies read from the programs) and file.
package_packages=(dpkg-dev file)
# Windows: the mingw-w64 cross compilers (the posix thread model, which has
# std::thread), Debian's zlib for mingw, the tools that unpack the libraries'
# source packages, Wine, which runs make-data.exe during the build, and
# Python, which packs the zip.
windows_packages=(cmake make pkg-config g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix
  libz-mingw-w64-dev dpkg-dev wine wine64 python3)
# Linux: debootstrap, which makes the Debian 11 system the programs are built
# in (its compilers and libraries), the libraries its compilers and its
# wayland-scanner need to run here, the binutils that link for both
# machines, qemu-user, which runs arm64's make-data during the build, and the
# tools of the Windows build's that unpack sources and pack archives.
linux_packages=(cmake make pkg-config binutils binutils-aarch64-linux-gnu debootstrap
  libisl23 libmpc3 libmpfr6 libexpat1 libxml2 qemu-user-static dpkg-dev python3)
# The release: CMake, which reads the version; git for the source archive;
# Python, which packs the zips. The builds it makes install their own.
release_packages=(cmake git python3)

# The site (web/build_web.sh): the compiler, the tools that unpack a source
# package, and the browser and DevTools client that the page's tests drive;
# ImageMagick and brotli for the site's pictures and compressed copies
# (web/make_site.py).
web_packages=(emscripten dpkg-dev chromium python3-websocket imagemagick brotli)

# Every action's packages together: what the fresh-system test downloads
# once, and the most of what CI installs at once.
action_packages=("${packages[@]}" "${test_packages[@]}" "${package_packages[@]}" "${windows_packages[@]}"
  "${linux_packages[@]}" "${release_packages[@]}" "${web_packages[@]}")

# The X client libraries a desktop has, which SDL loads: the tarballs' tests
# add them to their Debian 13 system (tests/linux/).
linux_test_x_packages=(libx11-6 libxext6 libxcursor1 libxi6 libxrandr2 libxss1 libxfixes3 libxinerama1)

# CI's checks (tools/ci/): the package's (lintian, hardening-check from
# devscripts, the checkers of the installed entries, a virtual X server to
# run it in); the Wayland tests' compositor, Xwayland and the libdecor
# plugin that draws title bars (the package recommends it); the fuzzer's
# clang and its run-time libraries (libFuzzer); the release check's ffprobe
# and unzip; npm, which installs Lighthouse.
ci_package_packages=(lintian devscripts desktop-file-utils appstream man-db imagemagick xvfb x11-utils xdotool)
ci_wayland_packages=(weston xwayland libdecor-0-plugin-1-cairo xvfb xdotool imagemagick python3)
ci_fuzz_packages=(clang-14 libclang-rt-14-dev)
ci_release_packages=(ffmpeg unzip)
ci_lighthouse_packages=(npm)
