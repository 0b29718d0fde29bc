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

# The same under a virtual X server.
add_test(NAME hostile_window_messages
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/hostile_window.sh
                 $<TARGET_FILE:intro-windowed> $<TARGET_FILE:intro-fullscreen>
                 ${CMAKE_BINARY_DIR}/data.qvx)
set_tests_properties(hostile_window_messages PROPERTIES TIMEOUT 180)

# Lost display resources: the full-screen program with a stand-in display
# that loses its textures, or its whole device (back at once, or only after
# a first try).
add_library(render_reset_shim MODULE render_reset_shim.cpp)
target_link_libraries(render_reset_shim PRIVATE SDL2::SDL2 ${CMAKE_DL_LIBS})
foreach(kind targets device device-late)
  add_test(NAME render_reset_${kind}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/render_reset.sh ${kind}
                   $<TARGET_FILE:intro-fullscreen> $<TARGET_FILE:window-tool>
                   $<TARGET_FILE:render_reset_shim>)
  set_tests_properties(render_reset_${kind} PROPERTIES TIMEOUT 120)
endforeach()
