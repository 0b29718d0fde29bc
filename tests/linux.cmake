# The portable Linux programs (tests/linux/): the tarballs' files, their
# libraries and glibc symbols, the captures in minimal Debian 11 and 13
# systems and of arm64 under qemu-user against the native one, and the
# windowed program in Debian 13 on a virtual X server. They need the
# tarballs that ./build.sh linux makes in build/linux and root rights, and
# are skipped without them.
foreach(case capture windowed)
  add_test(NAME linux_${case}
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/linux/${case}.sh ${CMAKE_BINARY_DIR}
                   $<TARGET_FILE:intro-capture> $<TARGET_FILE:window-tool>
                   $<TARGET_FILE:windowed-check>)
  set_tests_properties(linux_${case} PROPERTIES TIMEOUT 900 SKIP_RETURN_CODE 77)
endforeach()
