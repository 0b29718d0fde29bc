# Sourced by the scripts that build what users install (the Debian package,
# the release). hardening_options sets hardened_options: CMake options that
# build every program with Debian's hardening, as Debian builds its own
# packages (dpkg-buildflags with hardening=+all: stack protector, fortified
# functions, read-only relocations, bind-now, position-independent programs).
# The optimisation stays the project's (-g and -O2 are left out). The flags
# change nothing the programs compute: the frames, the sound and data.qvx
# stay the same byte for byte (tools/ci/package.sh compares them).
# Needs dpkg-buildflags (dpkg-dev).
hardening_options() {
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  export DEB_CFLAGS_MAINT_STRIP="-g -O2" DEB_CXXFLAGS_MAINT_STRIP="-g -O2"
  hardened_options=(
    "-DCMAKE_C_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CFLAGS)"
    "-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
    "-DCMAKE_EXE_LINKER_FLAGS=$(dpkg-buildflags --get LDFLAGS)"
  )
  unset DEB_BUILD_MAINT_OPTIONS DEB_CFLAGS_MAINT_STRIP DEB_CXXFLAGS_MAINT_STRIP
}
