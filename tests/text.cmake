# The text: the bitmap font writer, the text pages, and the invitation table.
# The font fixtures fill the real block buffers, whose allocation sits beside
# the data file reader, so the tests link the windowless test presenter too.
foreach(text_test writer pages table)
  add_executable(text_${text_test}_test text_${text_test}_test.cpp)
  target_link_libraries(text_${text_test}_test PRIVATE qvx_core qvx_test_support GTest::gtest_main)
  gtest_discover_tests(text_${text_test}_test)
endforeach()
# The table test also reads the rows that intro-capture --text prints.
target_compile_definitions(text_table_test PRIVATE QVX_CAPTURE="$<TARGET_FILE:intro-capture>")
add_dependencies(text_table_test intro-capture)
