# The Windows programs under Wine (tests/windows/): the capture against the
# native one, the windowed and full-screen programs in real windows, the
# start-up failures, the sound, two monitors (on Xorg's dummy driver, as
# root), a desktop at 150 % and the setup program. They need the Windows
# build that ./build.sh windows makes in build/windows and are skipped
# without it. Each runs in a Wine prefix of its own, copied from the
# build's, with its own X server: they may run at once.
foreach(case capture windowed fullscreen failures sound two_monitors high_dpi setup)
  add_test(NAME windows_${case}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/windows/${case}.sh ${CMAKE_BINARY_DIR}/windows
                   $<TARGET_FILE:intro-capture> $<TARGET_FILE:window-tool>
                   $<TARGET_FILE:windowed-check>)
  set_tests_properties(windows_${case} PROPERTIES TIMEOUT 300 SKIP_RETURN_CODE 77)
endforeach()
# The sound test measures the music's level against the capture's, within
# 3 dB; on a loaded machine Wine's sound output runs dry now and then (with
# all eight tests at once on two cores it came 1.3 to 2.2 dB under it, alone
# 0.7), so it runs alone.
set_tests_properties(windows_sound PROPERTIES RUN_SERIAL TRUE)
