# The choices kept for the next show: the settings file's reading and
# writing, and the programs started with each kind of file (settings.sh).
add_executable(settings_test settings_test.cpp)
target_link_libraries(settings_test PRIVATE qvx_settings GTest::gtest_main)
gtest_discover_tests(settings_test)
if(TARGET intro-windowed)
  add_test(NAME settings_programs
           COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/settings_programs.sh
                   $<TARGET_FILE:intro-windowed> $<TARGET_FILE:music-test-data>)
  set_tests_properties(settings_programs PROPERTIES TIMEOUT 120)
endif()
