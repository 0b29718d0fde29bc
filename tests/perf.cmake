# The fast pixel paths against plain per-pixel models over whole frames.
add_executable(perf_pixels_test perf_pixels_test.cpp)
target_link_libraries(perf_pixels_test PRIVATE qvx_test_support qvx_picture GTest::gtest_main)
gtest_discover_tests(perf_pixels_test)
