# Cross-compiling for 64-bit Windows with Debian's mingw-w64 (the posix
# thread model: std::thread, std::mutex and std::condition_variable, which
# the audio layer and the presenters use, exist only there in GCC 12).
# Libraries are looked for in QVX_WINDOWS_PREFIX (windows/build_libraries.sh
# fills it) and in the cross prefix Debian's mingw packages install into.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(QVX_MINGW_TRIPLET x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QVX_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QVX_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QVX_MINGW_TRIPLET}-windres)

set(QVX_WINDOWS_PREFIX "" CACHE PATH "The prefix of the cross-built libraries")
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QVX_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH ${QVX_WINDOWS_PREFIX} /usr/${QVX_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# Static zlib: nothing of ours beside the programs.
set(ZLIB_USE_STATIC_LIBS ON)

# pkg-config reads the cross prefixes' files alone.
set(ENV{PKG_CONFIG_LIBDIR} "${QVX_WINDOWS_PREFIX}/lib/pkgconfig:/usr/${QVX_MINGW_TRIPLET}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# Programs built for Windows (make-data) run under Wine during the build.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine.sh)
