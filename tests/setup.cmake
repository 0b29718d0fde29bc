# The setup program: its core without a window, and the real program under
# Xvfb driven by keys (setup_program.sh), on a sound server with two
# outputs (setup_sync_check.sh), and on two monitors (setup_sync_display.sh).
if(TARGET intro-setup)
  add_executable(setup_screen_test setup_screen_test.cpp)
  target_link_libraries(setup_screen_test PRIVATE qvx_setup_screen qvx_settings
    qvx_headless_presenter qvx_music_offline GTest::gtest_main)
  # The screen is drawn with the real font.
  target_compile_definitions(setup_screen_test PRIVATE QVX_DATA_FILE="${CMAKE_BINARY_DIR}/data.qvx")
  add_dependencies(setup_screen_test data_file)
  gtest_discover_tests(setup_screen_test)

  foreach(case program sync_check)
    add_test(NAME setup_${case}
             COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/setup_${case}.sh
                     $<TARGET_FILE:intro-setup> ${CMAKE_BINARY_DIR})
  endforeach()
  set_tests_properties(setup_program PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
  # Sanitizer builds: the setup program closes its display, and Mesa's GLX
  # unloads its driver with it, so a block that the driver keeps is matched
  # by the GLX frames under it (window/lsan.supp): stacks are unwound whole.
  # (Not in every window test: the slow unwinder deadlocks in libgcc when
  # llvmpipe registers the frames of code it has just compiled, as the
  # graphics card's scaling does.) setup_sync_check unwinds whole already,
  # through pulse_lib.sh.
  set_property(TEST setup_program APPEND PROPERTY ENVIRONMENT "LSAN_OPTIONS=fast_unwind_on_malloc=0")
  # The clicks must come a second apart within a tenth: a frame held up by
  # other tests on the same cores lets the queue run dry, so it runs alone.
  set_tests_properties(setup_sync_check PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
  # The sync check on the second of two monitors (Xorg's dummy driver).
  add_test(NAME setup_sync_display
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/window/setup_sync_display.sh
                   $<TARGET_FILE:intro-setup> ${CMAKE_BINARY_DIR} $<TARGET_FILE:flash-watch>)
  set_tests_properties(setup_sync_display PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
  set_property(TEST setup_sync_display APPEND PROPERTY ENVIRONMENT
               "LSAN_OPTIONS=fast_unwind_on_malloc=0")
endif()
