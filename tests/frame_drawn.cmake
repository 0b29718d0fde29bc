# The record of what the frame step drew since the Frame was last shown: its
# rules, and the whole show on the generated data file, every changed pixel
# in the record.
add_executable(frame_drawn_test frame_drawn_test.cpp)
target_link_libraries(frame_drawn_test PRIVATE qvx_test_support GTest::gtest_main)
target_compile_definitions(frame_drawn_test PRIVATE QVX_DATA_FILE="${CMAKE_BINARY_DIR}/data.qvx")
add_dependencies(frame_drawn_test data_file)
gtest_discover_tests(frame_drawn_test PROPERTIES TIMEOUT 300)
