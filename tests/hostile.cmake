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
