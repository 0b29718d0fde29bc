// The square snake: the squares' colours and borders, the clip at the right
// edge, the snake's layout at rest and its first appearance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "assets/frame_area.h"
#include "assets/frame_drawn.h"
#include "assets/images.h"
#include "effects/animation.h"
#include "effects/snake.h"
#include "effects/trig_tables.h"

namespace {

constexpr uint32_t sentinel = 0xA5123456;
constexpr uint32_t border = 0x007F7F7F;

uint32_t grey(uint32_t g) { return g | (g << 8) | (g << 16); }
uint32_t& frame_at(int x, int y) { return Frame[y * frame_width + x]; }

void clear_frame() { std::fill(std::begin(Frame), std::end(Frame), sentinel); }

// What a square leaves at pixel (x, y), described pixel by pixel.
uint32_t expected_after_square(int sx, int sy, int side, int x, int y) {
  const bool inside = x >= sx && x < sx + side && y >= sy && y < sy + side;
  if (!inside) return sentinel;
  const bool on_border = x == sx || x == sx + side - 1 || y == sy || y == sy + side - 1;
  return on_border ? border : grey((3 * side + 100) % 256);
}

int count_wrong(int sx, int sy, int side) {
  int wrong = 0;
  for (int y = 0; y < frame_height; ++y)
    for (int x = 0; x < frame_width; ++x)
      wrong += frame_at(x, y) != expected_after_square(sx, sy, side, x, y);
  return wrong;
}

int changed_pixels() {
  return static_cast<int>(
      std::count_if(std::begin(Frame), std::end(Frame), [](uint32_t p) { return p != sentinel; }));
}

class Snake : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { build_trig_tables(); }
  void SetUp() override { clear_frame(); }
};

TEST_F(Snake, SideThreeHasOneFillPixelAndEightBorderPixels) {
  draw_square(10, 20, 3, 3);
  EXPECT_EQ(frame_at(11, 21), grey(109));
  EXPECT_EQ(count_wrong(10, 20, 3), 0);
  EXPECT_EQ(changed_pixels(), 9);
}

TEST_F(Snake, SideFortySevenHasAGrey241Fill) {
  draw_square(300, 200, 47, 47);
  EXPECT_EQ(frame_at(301, 201), grey(241));
  EXPECT_EQ(frame_at(345, 245), grey(241));
  EXPECT_EQ(count_wrong(300, 200, 47), 0);
  EXPECT_EQ(changed_pixels(), 47 * 47);
}

// Whole frames for squares at and beyond the Frame's borders; the cut
// squares must not spill into the neighbouring rows.
TEST_F(Snake, SquaresAreClippedToTheFrame) {
  struct Case {
    int x, y, side;
  };
  const Case cases[] = {{620, 300, 47}, {639, 300, 5}, {637, 300, 5},  {640, 300, 47},
                        {900, 300, 47}, {-2, 100, 5},  {-5, 100, 5},   {100, -1, 3},
                        {100, 478, 3},  {100, 479, 3}, {600, 460, 47}, {-20, -20, 47},
                        {10, 10, 2},    {10, 10, 1},   {5, 5, 53}};
  for (const Case& c : cases) {
    clear_frame();
    draw_square(c.x, c.y, c.side, c.side);
    EXPECT_EQ(count_wrong(c.x, c.y, c.side), 0)
        << "square (" << c.x << ", " << c.y << ") side " << c.side;
  }
}

// Whatever a square draws lies in both records: the composite's (what to lay
// the picture over again) and the presenters' (what to show), for squares
// inside and cut by the Frame's edges, and rectangles of no width or height.
TEST_F(Snake, EveryPixelASquareDrawsIsInBothRecords) {
  struct Case {
    int x, y, width, height;
  };
  const Case cases[] = {{300, 200, 47, 47}, {620, 300, 47, 47}, {-20, -20, 47, 47},
                        {100, 478, 3, 3},   {10, 10, 1, 1},     {10, 10, 2, 2},
                        {10, 10, 0, 5},     {10, 10, 5, 0},     {0, 0, 0, 0}};
  for (const Case& c : cases) {
    clear_frame();
    clear_drawn_over();
    clear_frame_drawn();  // twice: neither the start nor a kept frame is in the way
    clear_frame_drawn();
    draw_square(c.x, c.y, c.width, c.height);
    int missed = 0;
    for (int y = 0; y < frame_height; ++y) {
      const RowSpan over = drawn_over_in_row(y);
      const DrawnSpans drawn = frame_drawn_in_row(y);
      for (int x = 0; x < frame_width; ++x) {
        if (frame_at(x, y) == sentinel) continue;
        const bool in_drawn = std::any_of(drawn.begin(), drawn.end(), [x](const RowSpan& s) {
          return s.first <= x && x <= s.last;
        });
        missed += !(over.first <= x && x <= over.last) + !in_drawn;
      }
    }
    EXPECT_EQ(missed, 0) << "square (" << c.x << ", " << c.y << ") " << c.width << " x "
                         << c.height;
  }
}

// Side 47 at column 620: left border, top and bottom borders and fill up to
// column 639, no right border.
TEST_F(Snake, SquareCutByTheRightEdge) {
  draw_square(620, 300, 47, 47);
  EXPECT_EQ(frame_at(620, 320), border);
  EXPECT_EQ(frame_at(639, 300), border);
  EXPECT_EQ(frame_at(639, 346), border);
  EXPECT_EQ(frame_at(621, 301), grey(241));
  EXPECT_EQ(frame_at(639, 320), grey(241));
  EXPECT_EQ(changed_pixels(), 20 * 47);
}

// Grey levels run (3 x side + 100) modulo 256.
TEST_F(Snake, GreyLevels) {
  const int levels[][2] = {{3, 109}, {5, 115}, {25, 175}, {47, 241}, {51, 253}, {53, 3}};
  for (const auto& l : levels) {
    clear_frame();
    draw_square(100, 100, l[0], l[0]);
    EXPECT_EQ(frame_at(101, 101), grey(l[1])) << "side " << l[0];
  }
}

// With snake_x 480 and both angles 0 the squares, smallest first, stand at
// these places (worked out from the sine formulas independently of the code;
// side 33 sits on sin70_double[224] = -70, where a sine rounded to double would give row 211).
TEST_F(Snake, PositionsAtRest) {
  const int places[23][2] = {{516, 338}, {547, 306}, {568, 267}, {576, 231}, {568, 212}, {547, 216},
                             {516, 242}, {480, 280}, {444, 318}, {413, 344}, {392, 348}, {384, 329},
                             {392, 293}, {413, 254}, {444, 222}, {480, 210}, {516, 222}, {547, 254},
                             {568, 293}, {576, 329}, {568, 348}, {547, 344}, {516, 318}};
  for (int a = 1; a <= 23; ++a)
    draw_square(places[a - 1][0], places[a - 1][1], 2 * a + 1, 2 * a + 1);
  const std::vector<uint32_t> expected(std::begin(Frame), std::end(Frame));
  clear_frame();
  snake_x = 480;
  snake_angle = 0;
  wave_angle = 0;
  draw_snake();
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), std::begin(Frame)));
}

// From the start values, as the frame steps advance them, nothing shows until
// the 18th step, whose first square's left column is 635.
TEST_F(Snake, FirstSquareShowsOnThe18thFrameStep) {
  snake_x = 820;
  snake_angle = 0;
  wave_angle = 0;
  for (int step = 1; step <= 18; ++step) {
    if (snake_x > 480) snake_x -= 5;
    snake_angle += 2;
    wave_angle += 1;
    clear_frame();
    draw_snake();
    if (step < 18) {
      ASSERT_EQ(changed_pixels(), 0) << "step " << step;
      continue;
    }
    EXPECT_EQ(snake_x, 730);
    int leftmost = frame_width;
    for (int y = 0; y < frame_height; ++y)
      for (int x = 0; x < frame_width; ++x)
        if (frame_at(x, y) != sentinel) leftmost = std::min(leftmost, x);
    EXPECT_EQ(leftmost, 635);
  }
}

}  // namespace
