# The presenters' portable parts: the pace of presented frames against
# simulated displays, and the nearest-neighbour scaling onto a window.
add_executable(pacing_test pacing_test.cpp)
target_link_libraries(pacing_test PRIVATE qvx_picture GTest::gtest_main)
target_include_directories(pacing_test PRIVATE ${CMAKE_SOURCE_DIR})
gtest_discover_tests(pacing_test)

add_executable(nearest_scale_test nearest_scale_test.cpp)
target_link_libraries(nearest_scale_test PRIVATE qvx_picture GTest::gtest_main)
target_include_directories(nearest_scale_test PRIVATE ${CMAKE_SOURCE_DIR})
gtest_discover_tests(nearest_scale_test)

# The area-weighted ("sharp") scaling against a brute-force model.
add_executable(sharp_scale_test sharp_scale_test.cpp)
target_link_libraries(sharp_scale_test PRIVATE qvx_picture GTest::gtest_main)
target_include_directories(sharp_scale_test PRIVATE ${CMAKE_SOURCE_DIR})
gtest_discover_tests(sharp_scale_test)
