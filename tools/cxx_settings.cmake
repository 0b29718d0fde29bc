# What every build of the project compiles with, the native programs' and the
# page's: C++20 without extensions, a Release build unless another is asked.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_STANDARD_REQUIRED ON)
set(CMAKE_CXX_EXTENSIONS OFF)
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE Release)
endif()

# The warnings, and no fast-math ever: every pixel and table entry is exact.
# For the project's own targets made after the call (not the libraries built
# from their sources).
macro(qvx_compile_options)
  add_compile_options(-Wall -Wextra -Wpedantic -fno-fast-math)
endmacro()
