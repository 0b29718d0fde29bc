# The music: the music control on both audio layers, played for real through
# libopenmpt, SDL's disk driver and the capture program.
add_library(music_test_support OBJECT music_test_module.cpp music_wav.cpp)
target_include_directories(music_test_support PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(music_test_support PUBLIC PkgConfig::OPENMPT)

# Builds that expect another major version of a linked library, so that the
# version check's refusal can be run for real.
qvx_add_music_library(qvx_music_offline_other_openmpt offline)
target_compile_definitions(qvx_music_offline_other_openmpt
  PRIVATE "QVX_OPENMPT_EXPECTED_MAJOR=(OPENMPT_API_VERSION_MAJOR+1)")
qvx_add_music_library(qvx_music_other_sdl sdl)
target_compile_definitions(qvx_music_other_sdl PRIVATE "QVX_SDL_EXPECTED_MAJOR=(SDL_MAJOR_VERSION+1)")

add_executable(intro-capture-other-openmpt ${CMAKE_SOURCE_DIR}/capture/capture_main.cpp)
target_link_libraries(intro-capture-other-openmpt PRIVATE qvx_capture qvx_core
  qvx_music_offline_other_openmpt qvx_png)

add_executable(music_capture_test music_capture_test.cpp)
target_link_libraries(music_capture_test PRIVATE music_test_support qvx_test_support GTest::gtest_main)
target_compile_definitions(music_capture_test PRIVATE
  QVX_CAPTURE="$<TARGET_FILE:intro-capture>"
  QVX_CAPTURE_OTHER_VERSION="$<TARGET_FILE:intro-capture-other-openmpt>")
add_dependencies(music_capture_test intro-capture intro-capture-other-openmpt)
gtest_discover_tests(music_capture_test PROPERTIES TIMEOUT 120)

# The SDL layer itself, in process. The shared test support links the offline
# layer, so the headless presenter and the runner are linked in directly.
add_executable(music_sdl_test music_sdl_test.cpp support/run.cpp)
target_link_libraries(music_sdl_test PRIVATE music_test_support qvx_core qvx_music
  qvx_headless_presenter GTest::gtest_main)
gtest_discover_tests(music_sdl_test PROPERTIES TIMEOUT 60)

add_executable(music_version_test music_version_test.cpp)
target_link_libraries(music_version_test PRIVATE music_test_support qvx_core qvx_music_other_sdl
  qvx_headless_presenter GTest::gtest_main)
gtest_discover_tests(music_version_test)

# The real windowed program with its sound on SDL's disk driver, under Xvfb.
add_executable(music-test-data music_test_data.cpp)
target_link_libraries(music-test-data PRIVATE music_test_support qvx_test_support)
if(TARGET intro-windowed)
  # The same program built on the SDL layer that expects another SDL major
  # version: its sources and libraries as the program has them, with
  # qvx_music exchanged.
  get_target_property(windowed_sources intro-windowed SOURCES)
  get_target_property(windowed_dir intro-windowed SOURCE_DIR)
  get_target_property(windowed_libraries intro-windowed LINK_LIBRARIES)
  set(other_sdl_sources)
  foreach(source ${windowed_sources})
    if(NOT IS_ABSOLUTE ${source})
      set(source ${windowed_dir}/${source})
    endif()
    list(APPEND other_sdl_sources ${source})
  endforeach()
  list(TRANSFORM windowed_libraries REPLACE "^qvx_music$" qvx_music_other_sdl)
  add_executable(intro-windowed-other-sdl ${other_sdl_sources})
  target_link_libraries(intro-windowed-other-sdl PRIVATE ${windowed_libraries})

  add_test(NAME music_program_sound
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/music_program.sh
                   $<TARGET_FILE:intro-windowed> $<TARGET_FILE:music-test-data>
                   $<TARGET_FILE:intro-windowed-other-sdl>)
  set_tests_properties(music_program_sound PROPERTIES TIMEOUT 120)
endif()

# The same program through a real sound server (PulseAudio with a null sink),
# which the test starts, stops and starts again.
if(TARGET intro-windowed)
  add_test(NAME music_sound_server
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/music_server.sh
                   $<TARGET_FILE:intro-windowed> $<TARGET_FILE:music-test-data>
                   $<TARGET_FILE:intro-capture>)
  # Its music's level is the capture's only while the show keeps its pace
  # (a starved output plays gaps): it runs alone.
  set_tests_properties(music_sound_server PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
endif()

# The live sound, sample for sample the capture's: the windowed program
# through SDL's disk driver into a pipe read at a sound card's pace, over
# the fade-in, a minute of music and the exit sequence (80 s a run, up to
# three runs on a machine too busy to keep the pace).
if(TARGET intro-windowed)
  add_test(NAME music_live_equals_capture
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/music_live_capture.sh
                   $<TARGET_FILE:intro-windowed> $<TARGET_FILE:intro-capture>
                   ${CMAKE_BINARY_DIR}/data.qvx)
  # Its exit sequence is exact only where the show keeps its pace, which
  # other tests on the same cores take from it: it runs alone.
  set_tests_properties(music_live_equals_capture PROPERTIES TIMEOUT 420 RUN_SERIAL TRUE)
  # Under the sanitizers (the queue's code watched), ten seconds of music.
  if(QVX_SANITIZE)
    set_tests_properties(music_live_equals_capture PROPERTIES ENVIRONMENT QVX_LIVE_MUSIC_SECONDS=10)
  endif()
endif()

# The output chosen by name: two null sinks of a real sound server.
if(TARGET intro-windowed)
  add_test(NAME music_chosen_output
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/music_chosen_output.sh
                   $<TARGET_FILE:intro-windowed> $<TARGET_FILE:music-test-data>
                   $<TARGET_FILE:intro-capture>)
  set_tests_properties(music_chosen_output PROPERTIES TIMEOUT 180 SKIP_RETURN_CODE 77)
endif()

# The sound delay through the same server: the first note and the fade's end
# moved by it, a wrong one said and not taken, the capture's WAV unchanged.
if(TARGET intro-windowed)
  add_test(NAME music_sound_delay
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/music_delay.sh
                   $<TARGET_FILE:intro-windowed> $<TARGET_FILE:music-test-data>
                   $<TARGET_FILE:intro-capture>)
  # Its times are the show's only while it keeps its pace: it runs alone.
  set_tests_properties(music_sound_delay PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77 RUN_SERIAL TRUE)
  # Under the sanitizers a program's start takes seconds, hundreds of ms more
  # or less from one run to the next: the delay is timed from Escape alone.
  if(QVX_SANITIZE)
    set_tests_properties(music_sound_delay PROPERTIES ENVIRONMENT QVX_START_UNTIMED=1)
  endif()
endif()
