/*
 * Builds the path of a numbered PNG frame and loads it, checking its size with gtest expectations
 * that let the test run on.
 */
#include "tests/support/capture_frames.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "capture/png_io.h"

std::string capture_frame_path(const std::string& dir, int64_t n) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06lld.png", static_cast<long long>(n));
  return dir + name;
}

std::vector<uint32_t> read_capture_frame(const std::string& dir, int64_t n) {
  constexpr int32_t width = 640;
  constexpr int32_t height = 480;
  std::vector<uint32_t> pixels;
  int32_t w = 0;
  int32_t h = 0;
  EXPECT_TRUE(read_png(capture_frame_path(dir, n), pixels, w, h)) << "frame " << n;
  EXPECT_EQ(w, width);
  EXPECT_EQ(h, height);
  // After a failed read or a wrong size, callers can still index 307200 pixels.
  pixels.resize(static_cast<size_t>(width) * height);
  return pixels;
}
