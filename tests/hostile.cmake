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
  string(REPLACE ":" ";" fields ${mode_display})
  list(GET fields 0 mode)
  list(GET fields 1 display)
  add_test(NAME hostile_window_${mode}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/hostile_window.sh ${mode} ${display}
                   $<TARGET_FILE:intro-windowed> $<TARGET_FILE:intro-fullscreen>
                   ${CMAKE_BINARY_DIR}/data.qvx)
  set_tests_properties(hostile_window_${mode} PROPERTIES TIMEOUT 180 RESOURCE_LOCK "display_${display}")
endforeach()

# Lost display resources: the full-screen program with a stand-in display
# that loses its textures, or its whole device (back at once, or only after
# a first try), on displays :73 to :75.
add_library(render_reset_shim MODULE render_reset_shim.cpp)
target_link_libraries(render_reset_shim PRIVATE SDL2::SDL2 ${CMAKE_DL_LIBS})
foreach(kind_display targets:73 device:74 device-late:75)
  string(REPLACE ":" ";" fields ${kind_display})
  list(GET fields 0 kind)
  list(GET fields 1 display)
  add_test(NAME render_reset_${kind}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/render_reset.sh ${kind} ${display}
                   $<TARGET_FILE:intro-fullscreen> $<TARGET_FILE:window-tool>
                   $<TARGET_FILE:render_reset_shim>)
  set_tests_properties(render_reset_${kind} PROPERTIES TIMEOUT 120 RESOURCE_LOCK "display_${display}")
endforeach()
