# The windowed program: its zoom geometry, its menu, and the real program in a
# window under Xvfb with openbox.
add_executable(zoom_geometry_test zoom_geometry_test.cpp)
target_link_libraries(zoom_geometry_test PRIVATE qvx_picture GTest::gtest_main)
gtest_discover_tests(zoom_geometry_test)

add_executable(zoom_menu_test zoom_menu_test.cpp ${PROJECT_SOURCE_DIR}/display/zoom_menu.cpp)
target_include_directories(zoom_menu_test PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(zoom_menu_test PRIVATE SDL2::SDL2 GTest::gtest_main)
gtest_discover_tests(zoom_menu_test)

add_executable(windowed-check window/windowed_check.cpp)
target_link_libraries(windowed-check PRIVATE qvx_png)
target_include_directories(windowed-check PRIVATE ${PROJECT_SOURCE_DIR})

# The real program in a window under Xvfb with openbox.
function(qvx_windowed_test name script)
  # Arguments after the script are passed on after the programs.
  add_test(NAME ${name}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/${script}
                   $<TARGET_FILE:intro-windowed> $<TARGET_FILE:window-tool>
                   $<TARGET_FILE:windowed-check> $<TARGET_FILE:intro-capture> ${ARGN})
  set_tests_properties(${name} PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
endfunction()

qvx_windowed_test(windowed_keyboard_depth24 windowed_keyboard.sh 24)
qvx_windowed_test(windowed_mouse windowed_mouse.sh)
qvx_windowed_test(windowed_zoom4 windowed_zoom4.sh)
qvx_windowed_test(windowed_keyboard_depth16 windowed_keyboard.sh 16)
qvx_windowed_test(windowed_inactive windowed_inactive.sh)
# The same keyboard run where a graphics card draws the window (a stand-in
# for one, tests/render_reset_shim.cpp, over Mesa's software OpenGL), losing
# its device a second in. In sharp mode the card draws nearest up to the next
# whole multiple, then linear down: measured against the area-weighted mean
# at 1282 x 985 (zoom 2's client area) and 1000 x 700, each channel 72 and
# 54 at most, 0.21 and 0.20 on average (docs/limitations.md).
set(QVX_WINDOWED_CARD "QVX_STAND_IN_CARD=$<TARGET_FILE:render_reset_shim>" SDL_RENDER_DRIVER=opengl
    "QVX_CARD_TOLERANCE=80 0.25")
qvx_windowed_test(windowed_keyboard_card windowed_keyboard.sh 24)
set_property(TEST windowed_keyboard_card APPEND PROPERTY
             ENVIRONMENT "${QVX_WINDOWED_CARD}")
# A window resized by hand to no whole factor: each scaling mode (sharp by
# default), and the card's own scaling.
qvx_windowed_test(windowed_resized_sharp windowed_resized.sh)
qvx_windowed_test(windowed_resized_integer windowed_resized.sh integer)
qvx_windowed_test(windowed_resized_nearest windowed_resized.sh nearest)
qvx_windowed_test(windowed_resized_card windowed_resized.sh)
set_property(TEST windowed_resized_card APPEND PROPERTY
             ENVIRONMENT "${QVX_WINDOWED_CARD}")

# The failures the windowed program shares with the full-screen one, through
# the same scripts: no display (status 1, silent), no data file (the message).
foreach(what no_display missing_data)
  add_test(NAME windowed_${what}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/fullscreen_${what}.sh
                   $<TARGET_FILE:intro-windowed> $<TARGET_FILE:window-tool>)
  set_tests_properties(windowed_${what} PROPERTIES TIMEOUT 120)
endforeach()
