# The scene's effects: trig tables, keyed rotozoom and composite, shaded
# boxes, square snake, and whole frame steps against a straightforward model.
foreach(effects_test trig_tables rotozoom boxes snake scene)
  add_executable(effects_${effects_test}_test effects_${effects_test}_test.cpp)
  target_link_libraries(effects_${effects_test}_test PRIVATE qvx_test_support GTest::gtest_main)
  gtest_discover_tests(effects_${effects_test}_test)
endforeach()
