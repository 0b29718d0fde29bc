# The generated data.qvx: its layout, the pictures' headers as the decoding
# reads them, the background's holes, the glyph cells, and a repeat run of
# make-data. The file is decoded by the real reader and decoder.
add_executable(data_file_test data_file_test.cpp)
target_link_libraries(data_file_test PRIVATE qvx_core qvx_test_support GTest::gtest_main)
target_compile_definitions(data_file_test PRIVATE
  QVX_DATA_FILE="${CMAKE_BINARY_DIR}/data.qvx"
  QVX_MAKE_DATA="$<TARGET_FILE:make-data>"
  QVX_FONT_ART="${CMAKE_SOURCE_DIR}/data/font.txt")
add_dependencies(data_file_test data_file make-data)
gtest_discover_tests(data_file_test)

# make-data's icons: the maskable one (the web page's home-screen icon) is
# the plain one at half the size, over black, in the middle.
add_executable(icons_test icons_test.cpp ${CMAKE_SOURCE_DIR}/data/icons.cpp
  ${CMAKE_SOURCE_DIR}/display/icon.cpp)
target_include_directories(icons_test PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(icons_test PRIVATE GTest::gtest_main)
gtest_discover_tests(icons_test)
