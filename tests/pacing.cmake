# The pace of presented frames against simulated displays.
add_executable(pacing_test pacing_test.cpp)
target_link_libraries(pacing_test PRIVATE qvx_core GTest::gtest_main)
target_include_directories(pacing_test PRIVATE ${CMAKE_SOURCE_DIR})
gtest_discover_tests(pacing_test)
