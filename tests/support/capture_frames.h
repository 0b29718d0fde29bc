#pragma once
// The PNG frames intro-capture writes.
#include <cstdint>
#include <string>
#include <vector>

// Frame n as intro-capture writes it into `dir`, and its 640 x 480 pixels
// (a file that cannot be read fails the test and gives zeros).
std::string capture_frame_path(const std::string& dir, int64_t n);
std::vector<uint32_t> read_capture_frame(const std::string& dir, int64_t n);
