# The capture program's command line and the files it leaves: its arguments
# as a table, the folders it makes, the data file it reads, and runs that fail
# or are stopped by a signal.
add_executable(capture_cli_test capture_cli_test.cpp)
target_link_libraries(capture_cli_test PRIVATE qvx_test_support GTest::gtest_main)
target_compile_definitions(capture_cli_test PRIVATE QVX_CAPTURE="$<TARGET_FILE:intro-capture>")
add_dependencies(capture_cli_test intro-capture)
gtest_discover_tests(capture_cli_test PROPERTIES TIMEOUT 120)

# The program as installed, its data file in a folder of the build.
add_executable(intro-capture-installed-data ${CMAKE_SOURCE_DIR}/capture/capture_main.cpp)
target_link_libraries(intro-capture-installed-data PRIVATE qvx_capture qvx_core qvx_music_offline
  qvx_png)
target_compile_definitions(intro-capture-installed-data PRIVATE
  QVX_INSTALLED_DATA="${CMAKE_CURRENT_BINARY_DIR}/installed/data.qvx")
target_compile_definitions(capture_cli_test PRIVATE
  QVX_CAPTURE_INSTALLED="$<TARGET_FILE:intro-capture-installed-data>"
  QVX_INSTALLED_DATA="${CMAKE_CURRENT_BINARY_DIR}/installed/data.qvx")
add_dependencies(capture_cli_test intro-capture-installed-data)

# --video decoded back with FFmpeg's libraries, on the generated data file.
# Minutes of encoder work, which the sanitizers cannot watch (FFmpeg is not
# instrumented): not in that build, where capture_cli_test still runs the
# capture program's own side of --video.
if(NOT QVX_SANITIZE)
  add_executable(capture_video_test capture_video_test.cpp)
  target_link_libraries(capture_video_test PRIVATE music_test_support qvx_test_support
    PkgConfig::FFMPEG GTest::gtest_main)
  target_compile_definitions(capture_video_test PRIVATE
    QVX_CAPTURE="$<TARGET_FILE:intro-capture>"
    QVX_DATA_FILE="${CMAKE_BINARY_DIR}/data.qvx")
  add_dependencies(capture_video_test intro-capture data_file)
  gtest_discover_tests(capture_video_test PROPERTIES TIMEOUT 300)
endif()

# The progress line in a 40-column tmux pane, and Ctrl-C on it.
add_test(NAME capture_progress_terminal
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/capture_terminal.sh $<TARGET_FILE:intro-capture>
                 ${CMAKE_BINARY_DIR}/data.qvx)
set_tests_properties(capture_progress_terminal PROPERTIES TIMEOUT 60 SKIP_RETURN_CODE 77)
