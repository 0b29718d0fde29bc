# libopenmpt as a plain static library `openmpt` from its unpacked source
# (Debian's source package, libs/fetch_debian_source.sh): tracker formats
# only, none of the optional codecs. The browser's build compiles it with the
# page; the Windows build installs it into its library prefix
# (libs/openmpt/CMakeLists.txt).
#   set(OPENMPT_SOURCE_DIR ...) then include(libs/openmpt.cmake)
if(NOT EXISTS ${OPENMPT_SOURCE_DIR}/libopenmpt/libopenmpt.h)
  message(FATAL_ERROR "OPENMPT_SOURCE_DIR must name libopenmpt's unpacked source")
endif()
file(GLOB OPENMPT_SOURCES
  ${OPENMPT_SOURCE_DIR}/common/*.cpp
  ${OPENMPT_SOURCE_DIR}/soundlib/*.cpp
  ${OPENMPT_SOURCE_DIR}/soundlib/plugins/*.cpp
  ${OPENMPT_SOURCE_DIR}/soundlib/plugins/dmo/*.cpp
  ${OPENMPT_SOURCE_DIR}/sounddsp/*.cpp)
list(APPEND OPENMPT_SOURCES
  ${OPENMPT_SOURCE_DIR}/libopenmpt/libopenmpt_c.cpp
  ${OPENMPT_SOURCE_DIR}/libopenmpt/libopenmpt_cxx.cpp
  ${OPENMPT_SOURCE_DIR}/libopenmpt/libopenmpt_ext_impl.cpp
  ${OPENMPT_SOURCE_DIR}/libopenmpt/libopenmpt_impl.cpp)
add_library(openmpt STATIC ${OPENMPT_SOURCES})
set_target_properties(openmpt PROPERTIES CXX_STANDARD 17)
target_compile_definitions(openmpt PRIVATE LIBOPENMPT_BUILD)
# Its source's folder would otherwise stay in the programs (the file names
# it reports with), and two builds in other folders would differ.
target_compile_options(openmpt PRIVATE -O2 -w -ffile-prefix-map=${OPENMPT_SOURCE_DIR}=libopenmpt)
target_include_directories(openmpt PRIVATE
  ${OPENMPT_SOURCE_DIR} ${OPENMPT_SOURCE_DIR}/src ${OPENMPT_SOURCE_DIR}/common
  ${OPENMPT_SOURCE_DIR}/build/svn_version)
target_include_directories(openmpt INTERFACE ${OPENMPT_SOURCE_DIR})
