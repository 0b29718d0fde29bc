# The row converters, and the real programs in a real X window (Xvfb).
add_executable(converters_test converters_test.cpp)
target_link_libraries(converters_test PRIVATE qvx_picture GTest::gtest_main)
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
# The scaling modes on the wide screen (sharp is the default above): the
# largest whole factor, 1280 x 960 centred, and the nearest pixel.
foreach(mode sharp integer nearest)
  qvx_window_test(fullscreen_scale_${mode}_1920 fullscreen_escape.sh 24 1920x1080 openbox ${mode})
endforeach()
qvx_window_test(fullscreen_scale_sharp_1920_depth16 fullscreen_escape.sh 16 1920x1080 bare sharp)
# Where a graphics card (the stand-in, tests/render_reset_shim.cpp, over
# Mesa's software OpenGL) scales: sharp draws nearest up to three times the
# frame, then linear down to 1440 x 1080, within a little more than the
# channel difference measured (33 at most, 0.075 on average:
# docs/limitations.md); integer is exact there too.
qvx_window_test(fullscreen_scale_sharp_1920_card fullscreen_escape.sh 24 1920x1080 openbox sharp)
qvx_window_test(fullscreen_scale_integer_1920_card fullscreen_escape.sh 24 1920x1080 openbox integer)
set_property(TEST fullscreen_scale_sharp_1920_card fullscreen_scale_integer_1920_card APPEND PROPERTY
             ENVIRONMENT "QVX_STAND_IN_CARD=$<TARGET_FILE:render_reset_shim>;SDL_RENDER_DRIVER=opengl")
set_property(TEST fullscreen_scale_sharp_1920_card APPEND PROPERTY
             ENVIRONMENT "QVX_CARD_TOLERANCE=36 0.09")
# A card that cannot draw into a texture: the card's nearest neighbour, which
# lies further from the area-weighted mean (157 at most, 0.62 on average,
# measured), and one line on standard error.
qvx_window_test(fullscreen_scale_sharp_1920_card_no_targets fullscreen_escape.sh 24 1920x1080
                openbox sharp)
set_property(TEST fullscreen_scale_sharp_1920_card_no_targets APPEND PROPERTY ENVIRONMENT
             "QVX_STAND_IN_CARD=$<TARGET_FILE:render_reset_shim>;SDL_RENDER_DRIVER=opengl"
             QVX_NO_RENDER_TARGETS=1 "QVX_CARD_TOLERANCE=170 0.7")
# A scaling mode that is none of the three, a display that is not a number
# or does not exist: status 1 and one line saying what would do.
foreach(kind fullscreen windowed)
  add_test(NAME ${kind}_bad_choice
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/bad_choice.sh
                   $<TARGET_FILE:intro-${kind}> $<TARGET_FILE:window-tool>)
  set_tests_properties(${kind}_bad_choice PROPERTIES TIMEOUT 60)
endforeach()
qvx_window_test(fullscreen_inactive fullscreen_inactive.sh)
qvx_window_test(fullscreen_keys fullscreen_keys.sh)
qvx_window_test(fullscreen_mode_switch fullscreen_mode_switch.sh)
set_tests_properties(fullscreen_mode_switch PROPERTIES SKIP_RETURN_CODE 77)
# Two monitors of one X screen (Xorg's dummy driver, as root): the list, and
# both programs on the second.
add_test(NAME two_monitors
         COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/two_monitors.sh
                 $<TARGET_FILE:intro-fullscreen> $<TARGET_FILE:intro-windowed>
                 $<TARGET_FILE:window-tool> $<TARGET_FILE:windowed-check>
                 $<TARGET_FILE:intro-capture>)
set_tests_properties(two_monitors PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)

# When the desktop fails, both programs: the windowed one under a window
# manager, the full-screen one without. The X server killed in the middle of
# the show; a window manager of the test's own that never maps a window;
# the stop signals in each phase of the show and while the start-up's
# message box is up.
find_package(X11 REQUIRED)
add_executable(never-map-wm window/never_map_wm.cpp)
target_link_libraries(never-map-wm PRIVATE X11::X11)
# The sync check's flash caught on the screen (setup_sync_display.sh).
add_executable(flash-watch window/flash_watch.cpp)
target_link_libraries(flash-watch PRIVATE X11::X11)
foreach(kind_manager windowed:wm fullscreen:bare)
  string(REPLACE ":" ";" pair ${kind_manager})
  list(GET pair 0 kind)
  list(GET pair 1 manager)
  foreach(script display_lost stop_signals message_box_signals)
    add_test(NAME ${kind}_${script}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/${script}.sh
                     $<TARGET_FILE:intro-${kind}> $<TARGET_FILE:window-tool> ${manager})
  endforeach()
  add_test(NAME ${kind}_window_not_shown
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/window_not_shown.sh
                   $<TARGET_FILE:intro-${kind}> $<TARGET_FILE:window-tool>
                   $<TARGET_FILE:never-map-wm>)
  set_tests_properties(${kind}_display_lost ${kind}_stop_signals ${kind}_message_box_signals
                       ${kind}_window_not_shown
                       PROPERTIES TIMEOUT 120)
endforeach()
