# Hostile inputs: odd data files, no sound device, no display, a screen no
# converter handles, tried on the real programs as a new user would.
add_executable(hostile_test hostile_test.cpp)
target_link_libraries(hostile_test PRIVATE qvx_test_support GTest::gtest_main)
target_compile_definitions(hostile_test PRIVATE
  QVX_CAPTURE="$<TARGET_FILE:intro-capture>"
  QVX_WINDOWED="$<TARGET_FILE:intro-windowed>"
  QVX_FULLSCREEN="$<TARGET_FILE:intro-fullscreen>")
add_dependencies(hostile_test intro-capture intro-windowed intro-fullscreen)
gtest_discover_tests(hostile_test PROPERTIES TIMEOUT 120)

# The same under a virtual X server, on displays :70 and :71 of their own.
foreach(mode_display messages:71 depth8:70)
  string(REPLACE ":" ";" parts ${mode_display})
  list(GET parts 0 mode)
  list(GET parts 1 display)
  add_test(NAME hostile_window_${mode}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/hostile_window.sh ${mode} ${display}
                   $<TARGET_FILE:intro-windowed> $<TARGET_FILE:intro-fullscreen>
                   ${CMAKE_BINARY_DIR}/data.qvx)
  set_tests_properties(hostile_window_${mode} PROPERTIES TIMEOUT 180 RESOURCE_LOCK "display_${display}")
endforeach()
