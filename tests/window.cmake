# The row converters, and the real programs in a real X window (Xvfb).
add_executable(converters_test converters_test.cpp)
target_link_libraries(converters_test PRIVATE qvx_core GTest::gtest_main)
target_include_directories(converters_test PRIVATE ${CMAKE_SOURCE_DIR})
gtest_discover_tests(converters_test)

add_executable(window-tool window/window_tool.cpp)
target_link_libraries(window-tool PRIVATE qvx_png)
target_include_directories(window-tool PRIVATE ${CMAKE_SOURCE_DIR})

# Each test's X server takes a free display number of its own, so they run in
# parallel, beside a desktop or another run of the suite.
function(qvx_window_test name script)
  # Arguments after the script are passed on after the two programs.
  add_test(NAME ${name}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/${script}
                   $<TARGET_FILE:intro-fullscreen> $<TARGET_FILE:window-tool> ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120)
endfunction()

qvx_window_test(fullscreen_escape_depth24 fullscreen_escape.sh 24)
qvx_window_test(fullscreen_escape_depth16 fullscreen_escape.sh 16)
qvx_window_test(fullscreen_escape_depth15 fullscreen_escape.sh 15)
qvx_window_test(fullscreen_close fullscreen_close.sh)
qvx_window_test(fullscreen_no_display fullscreen_no_display.sh)
qvx_window_test(fullscreen_missing_data fullscreen_missing_data.sh)
qvx_window_test(fullscreen_escape_scaled fullscreen_escape.sh 24 1280x1024)
# A wide screen scales by no whole factor; without a window manager the
# window must still cover the whole screen.
qvx_window_test(fullscreen_escape_1920 fullscreen_escape.sh 24 1920x1080)
qvx_window_test(fullscreen_escape_1920_bare fullscreen_escape.sh 24 1920x1080 bare)
qvx_window_test(fullscreen_escape_scaled_depth16_bare fullscreen_escape.sh 16 1280x1024 bare)
qvx_window_test(fullscreen_inactive fullscreen_inactive.sh)
qvx_window_test(fullscreen_keys fullscreen_keys.sh)
qvx_window_test(fullscreen_mode_switch fullscreen_mode_switch.sh)
set_tests_properties(fullscreen_mode_switch PROPERTIES SKIP_RETURN_CODE 77)
