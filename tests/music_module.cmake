# The music module built from the score, played by libopenmpt.
add_executable(music_module_test
  ${CMAKE_CURRENT_SOURCE_DIR}/music_module_test.cpp
  ${CMAKE_SOURCE_DIR}/data/music_module.cpp)
target_include_directories(music_module_test PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(music_module_test PRIVATE PkgConfig::OPENMPT GTest::gtest_main)
# The same flags as make-data, so that the test builds the very same bytes.
target_compile_options(music_module_test PRIVATE -ffp-contract=off)
gtest_discover_tests(music_module_test)
