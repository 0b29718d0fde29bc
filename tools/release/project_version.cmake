# The release's version, read from the project() line of the top
# CMakeLists.txt, the one place where it is set. Included, this sets
# QVX_VERSION (the site's build, which is a project of its own); run as
# `cmake -P tools/release/project_version.cmake` it prints it (the release).
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../../CMakeLists.txt qvx_project_line
     REGEX "^project\\(qvx_intro ")
if(NOT qvx_project_line MATCHES " VERSION ([0-9]+\\.[0-9]+\\.[0-9]+)")
  message(FATAL_ERROR "no VERSION in the project() line of CMakeLists.txt")
endif()
set(QVX_VERSION ${CMAKE_MATCH_1})
if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo ${QVX_VERSION})
endif()
