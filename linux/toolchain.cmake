# Building the portable Linux programs with the GCC 10 of a Debian 11 system
# (linux/debian_root.sh) against its glibc 2.31, so that they run on any
# system with that glibc or a newer one. QVX_LINUX_ROOT names that system's
# folder, QVX_LINUX_ARCH the machine (x86_64, or arm64 with Debian's cross
# compiler), QVX_LINUX_PREFIX the folder inside it where
# linux/build_libraries.sh installed the static libraries (/opt/...), so that
# pkg-config finds them and the system's own through one sysroot. The
# compilers run from the folder itself; the binutils are the machine's own.
set(QVX_LINUX_ROOT "" CACHE PATH "The Debian 11 system the programs are built in")
set(QVX_LINUX_ARCH x86_64 CACHE STRING "x86_64 or arm64")
set(QVX_LINUX_PREFIX "" CACHE STRING "The static libraries' folder inside QVX_LINUX_ROOT")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QVX_LINUX_ROOT QVX_LINUX_ARCH QVX_LINUX_PREFIX)
set(QVX_LINUX_PORTABLE ON)

# The sysroot goes with the compiler from its first run on, CMake's
# identification of it included: a cross compiler links nothing without it.
set(QVX_LINUX_FLAGS --sysroot=${QVX_LINUX_ROOT})
# For x86-64 this is no cross build: this machine runs what it builds
# (make-data during the build) itself.
if(QVX_LINUX_ARCH STREQUAL arm64)
  set(CMAKE_SYSTEM_NAME Linux)
  set(CMAKE_SYSTEM_PROCESSOR aarch64)
  set(QVX_LINUX_TRIPLET aarch64-linux-gnu)
  # Debian's cross toolchain keeps arm64's C library in its own folder.
  set(QVX_LINUX_LIBC ${QVX_LINUX_ROOT}/usr/${QVX_LINUX_TRIPLET})
  # Programs built for arm64 (make-data) run under qemu-user during the build.
  set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L ${QVX_LINUX_LIBC})
  # The machine's own arm64 binutils (the folder's need its libraries).
  list(APPEND QVX_LINUX_FLAGS -B/usr/${QVX_LINUX_TRIPLET}/bin/)
else()
  set(QVX_LINUX_TRIPLET x86_64-linux-gnu)
endif()
set(CMAKE_LIBRARY_ARCHITECTURE ${QVX_LINUX_TRIPLET})
set(CMAKE_C_COMPILER ${QVX_LINUX_ROOT}/usr/bin/${QVX_LINUX_TRIPLET}-gcc-10 ${QVX_LINUX_FLAGS})
set(CMAKE_CXX_COMPILER ${QVX_LINUX_ROOT}/usr/bin/${QVX_LINUX_TRIPLET}-g++-10 ${QVX_LINUX_FLAGS})
# Assembler sources (libpng's for arm64) go through the C compiler.
set(CMAKE_ASM_COMPILER ${CMAKE_C_COMPILER})
set(CMAKE_SYSROOT ${QVX_LINUX_ROOT})
foreach(tool ar ranlib nm objcopy objdump readelf strip)
  string(TOUPPER ${tool} name)
  set(CMAKE_${name} /usr/bin/${QVX_LINUX_TRIPLET}-${tool})
endforeach()

# No fused multiply-add where the source has two operations: arm64's GCC
# fuses them by default, and the sound and the frames are to be the same
# bytes on both machines.
set(CMAKE_C_FLAGS_INIT -ffp-contract=off)
set(CMAKE_CXX_FLAGS_INIT -ffp-contract=off)
# The C++ and GCC runtimes inside the programs: they need glibc alone.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static-libstdc++ -static-libgcc")

set(CMAKE_FIND_ROOT_PATH ${QVX_LINUX_ROOT})
set(CMAKE_PREFIX_PATH ${QVX_LINUX_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
set(ZLIB_USE_STATIC_LIBS ON)

# pkg-config reads the prefix's files and the system's for this machine.
set(ENV{PKG_CONFIG_LIBDIR} "${QVX_LINUX_ROOT}${QVX_LINUX_PREFIX}/lib/pkgconfig:${QVX_LINUX_ROOT}/usr/lib/${QVX_LINUX_TRIPLET}/pkgconfig:${QVX_LINUX_ROOT}/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "${QVX_LINUX_ROOT}")
set(ENV{PKG_CONFIG_PATH} "")
