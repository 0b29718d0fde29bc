// The shaded boxes: the per-byte wrap of the shading, the edges, the clip at
// the Frame's borders and the column's layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "assets/images.h"
#include "effects/animation.h"
#include "effects/boxes.h"
#include "effects/trig_tables.h"

namespace {

// Every pixel different, all four bytes busy.
uint32_t pattern(int x, int y) {
  return static_cast<uint32_t>(x * 2654435761u ^ y * 40503u ^ 0xC3000000u);
}

void fill_pattern() {
  for (int y = 0; y < frame_height; ++y)
    for (int x = 0; x < frame_width; ++x) Frame[y * frame_width + x] = pattern(x, y);
}

uint32_t byte_of(uint32_t p, int i) { return (p >> (8 * i)) & 0xFF; }

// A byte at a time: blue, green and red minus 30 modulo 256, the fourth kept.
uint32_t shaded_by_bytes(uint32_t p) {
  uint32_t out = byte_of(p, 3) << 24;
  for (int i = 0; i < 3; ++i) out |= ((byte_of(p, i) + 256 - 30) % 256) << (8 * i);
  return out;
}

// What a box at (bx, by) leaves at pixel (x, y) of a patterned Frame.
uint32_t expected_after_box(int bx, int by, int x, int y) {
  const bool top = y == by && x >= bx && x <= bx + 79;
  const bool bottom = y == by + 60 && x >= bx && x <= bx + 79;
  const bool right = x == bx + 80 && y >= by && y <= by + 59;
  const bool left = x == bx && y >= by && y <= by + 59;
  if (top || bottom || right || left) return 0;
  const bool shaded = x >= bx && x <= bx + 79 && y >= by && y <= by + 59;
  return shaded ? shaded_by_bytes(pattern(x, y)) : pattern(x, y);
}

class Boxes : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { build_trig_tables(); }
  void SetUp() override {
    init_box_layout();
    fill_pattern();
  }
};

TEST_F(Boxes, ShadingWrapsEachColourByteAndKeepsTheFourth) {
  struct Case {
    uint32_t before, after;
  };
  const Case cases[] = {
      {0x42FF1E1D, 0x42E100FF},  // blue 29 -> 255, green 30 -> 0, red 255 -> 225
      {0xFF1F1400, 0xFF01F6E2},  // blue 0 -> 226, green 20 -> 246, red 31 -> 1
      {0x1E1E1E1E, 0x1E000000},  // the fourth byte is never shaded
      {0x00000000, 0x00E2E2E2}, {0xFFFFFFFF, 0xFFE1E1E1},
  };
  for (const Case& c : cases) {
    std::fill(std::begin(Frame), std::end(Frame), c.before);
    draw_shaded_box(200, 200);
    EXPECT_EQ(Frame[230 * frame_width + 240], c.after) << std::hex << c.before;
    EXPECT_EQ(shaded_by_bytes(c.before), c.after) << std::hex << c.before;
  }
}

// Whole frames against the box described pixel by pixel, including boxes cut
// by every border of the Frame and boxes wholly outside it.
TEST_F(Boxes, WholeFrameMatchesThePixelRules) {
  struct Position {
    int x, y;
  };
  const Position positions[] = {{100, 100}, {0, 0},     {-40, 200},     {600, 200},
                                {560, 420}, {559, 419}, {300, -60},     {300, 479},
                                {300, -59}, {300, 420}, {-80, 10},      {-81, 10},
                                {639, 10},  {640, 10},  {-1000, -1000}, {1000, 1000}};
  for (const Position& p : positions) {
    fill_pattern();
    draw_shaded_box(p.x, p.y);
    int wrong = 0;
    for (int y = 0; y < frame_height; ++y)
      for (int x = 0; x < frame_width; ++x)
        wrong += Frame[y * frame_width + x] != expected_after_box(p.x, p.y, x, y);
    EXPECT_EQ(wrong, 0) << "box at (" << p.x << ", " << p.y << ")";
  }
}

int changed_pixels() {
  int n = 0;
  for (int y = 0; y < frame_height; ++y)
    for (int x = 0; x < frame_width; ++x) n += Frame[y * frame_width + x] != pattern(x, y);
  return n;
}

// Only its bottom edge reaches the screen, on row 0.
TEST_F(Boxes, BoxAtRowMinus60DrawsOnlyItsBottomEdge) {
  draw_shaded_box(300, -60);
  for (int x = 300; x < 380; ++x) EXPECT_EQ(Frame[x], 0u) << x;
  EXPECT_EQ(changed_pixels(), 80);
}

// Row 479 goes black from x to x + 80 and nothing else changes.
TEST_F(Boxes, BoxAtRow479BlackensOnlyThatRow) {
  draw_shaded_box(300, 479);
  for (int x = 300; x <= 380; ++x) EXPECT_EQ(Frame[479 * frame_width + x], 0u) << x;
  EXPECT_EQ(changed_pixels(), 81);
}

TEST_F(Boxes, CornerBeyondBothEdgesIsNotDrawn) {
  draw_shaded_box(100, 100);
  EXPECT_EQ(Frame[160 * frame_width + 180], pattern(180, 160));
}

// With wave_angle 0 the eight boxes stand at the listed places.
TEST_F(Boxes, PositionsAtWaveAngleZero) {
  const int places[8][2] = {{167, -83}, {196, 17}, {167, 117}, {100, 217},
                            {33, 317},  {4, 417},  {33, 517},  {100, 617}};
  for (const auto& p : places) draw_shaded_box(p[0], p[1]);
  const std::vector<uint32_t> expected(std::begin(Frame), std::end(Frame));
  fill_pattern();
  wave_angle = 0;
  draw_boxes();
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), std::begin(Frame)));
  // The box at row 417 just fits: its bottom edge lies on row 477.
  EXPECT_EQ(Frame[477 * frame_width + 4], 0u);
  EXPECT_EQ(Frame[478 * frame_width + 4], pattern(4, 478));
}

}  // namespace
