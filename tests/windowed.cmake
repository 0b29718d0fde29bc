# The windowed program: its zoom geometry, its menu, and the real program in a
# window under Xvfb with openbox.
add_executable(zoom_geometry_test zoom_geometry_test.cpp)
target_link_libraries(zoom_geometry_test PRIVATE qvx_core GTest::gtest_main)
gtest_discover_tests(zoom_geometry_test)

add_executable(zoom_menu_test zoom_menu_test.cpp ${PROJECT_SOURCE_DIR}/display/zoom_menu.cpp)
target_include_directories(zoom_menu_test PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(zoom_menu_test PRIVATE SDL2::SDL2 GTest::gtest_main)
gtest_discover_tests(zoom_menu_test)
