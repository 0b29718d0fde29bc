// The text pages: the slide timing of text_x, the page change and the wrap,
// and where the fourteen rows of a page land, against the invitation table.
#include "text/text_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "assets/data_pack.h"
#include "assets/images.h"
#include "text/font_writer.h"
#include "text/text_table.h"

namespace {

constexpr uint32_t sentinel = 0x00123456;
constexpr uint32_t red_ink = 0x00F51029;

// One text frame as the driver runs it.
void text_frame() {
  page_frames += 1;
  page_timer();
}

// text_x after page_timer on frame f of the first page after start-up.
int32_t first_page_x(int32_t f) {
  if (f <= 51) return -500 + 10 * f;
  if (f <= 440) return 10;
  if (f <= 491) return 10 - 10 * (f - 440);
  return -500;
}

// text_x after page_timer on frame f (0..499) of every later page.
int32_t later_page_x(int32_t f) {
  if (f <= 50) return -490 + 10 * f;
  if (f <= 440) return 10;
  if (f <= 491) return 10 - 10 * (f - 440);
  return -500;
}

TEST(TextPages, StartValues) {
  page_row = 7;
  text_x = 7;
  page_frames = 7;
  init_text_pages();
  EXPECT_EQ(page_row, 0);
  EXPECT_EQ(text_x, -500);
  EXPECT_EQ(page_frames, 0);
}

TEST(TextPages, FirstPageSlidesInRestsAndSlidesOut) {
  init_text_pages();
  for (int32_t f = 1; f <= 499; ++f) {
    text_frame();
    ASSERT_EQ(page_frames, f);
    ASSERT_EQ(page_row, 0);
    ASSERT_EQ(text_x, first_page_x(f)) << "frame " << f;
  }
  EXPECT_EQ(first_page_x(1), -490);
  EXPECT_EQ(first_page_x(51), 10);
  EXPECT_EQ(first_page_x(441), 0);
  EXPECT_EQ(first_page_x(491), -500);
}

TEST(TextPages, PageChangesOnTheFrameThatReaches500) {
  init_text_pages();
  for (int32_t f = 1; f <= 499; ++f) text_frame();
  EXPECT_EQ(page_row, 0);
  EXPECT_EQ(text_x, -500);
  text_frame();  // page_frames reaches 500 here
  EXPECT_EQ(page_row, 14);
  EXPECT_EQ(page_frames, 0);
  EXPECT_EQ(text_x, -490);  // the new page already takes its first step in
}

TEST(TextPages, LaterPagesLast500Frames) {
  init_text_pages();
  for (int32_t f = 1; f <= 500; ++f) text_frame();
  ASSERT_EQ(page_row, 14);
  ASSERT_EQ(text_x, later_page_x(0));
  for (int32_t f = 1; f <= 499; ++f) {
    text_frame();
    ASSERT_EQ(page_row, 14);
    ASSERT_EQ(text_x, later_page_x(f)) << "frame " << f;
  }
  EXPECT_EQ(later_page_x(1), -480);
  EXPECT_EQ(later_page_x(49), 0);
  EXPECT_EQ(later_page_x(50), 10);
  EXPECT_EQ(later_page_x(441), 0);
  text_frame();
  EXPECT_EQ(page_row, 28);
  EXPECT_EQ(text_x, -490);
}

TEST(TextPages, FifteenthPageIsFollowedByTheFirst) {
  page_row = 196;
  page_frames = 499;
  text_x = -500;
  text_frame();
  EXPECT_EQ(page_row, 0);
  EXPECT_EQ(page_frames, 0);
  EXPECT_EQ(text_x, -490);
}

// Over two whole cycles every page is shown in turn, for 500 frames each (the
// first 499), and no page ever starts at row 210 or beyond.
TEST(TextPages, PagesCycleInOrder) {
  init_text_pages();
  std::vector<std::pair<int32_t, int32_t>> runs;  // page_row, frames shown
  for (int32_t frame = 1; frame <= 7499 + 7500; ++frame) {
    text_frame();
    ASSERT_GE(page_row, 0);
    ASSERT_LE(page_row, 196);
    ASSERT_EQ(page_row % 14, 0);
    if (runs.empty() || runs.back().first != page_row) runs.push_back({page_row, 0});
    ++runs.back().second;
  }
  ASSERT_EQ(runs.size(), 30u);
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].first, static_cast<int32_t>(14 * (i % 15)));
    EXPECT_EQ(runs[i].second, i == 0 ? 499 : 500);
  }
}

// With a font whose every cell is solid ink, a drawn page is a set of filled
// 12 x 9 boxes, one for each drawable character of each row, red inside the
// brackets; everything else of the Frame keeps what it had.
class PageDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FontStrip == nullptr) allocate_blocks();
    std::memset(FontStrip, 1, font_strip_size);
    init_text_colours();
  }

  static std::vector<uint32_t> expected_page(int32_t first_row, int32_t x) {
    const int32_t row_top[14] = {210, 222, 234, 246, 258, 270, 282,
                                 294, 306, 318, 330, 342, 354, 364};
    std::vector<uint32_t> frame(frame_width * frame_height, sentinel);
    for (int32_t k = 0; k < 14; ++k) {
      const char* row = TextTable + (first_row + k) * text_row_bytes;
      uint32_t colour = 0;
      for (int32_t i = 0; row[i] != '$'; ++i) {
        if (row[i] == '[') colour = red_ink;
        if (row[i] == ']') colour = 0;
        if (row[i] == ' ' || row[i] == '[' || row[i] == ']') continue;
        for (int32_t r = 0; r < 9; ++r) {
          for (int32_t j = 0; j < 12; ++j) {
            const int32_t px = x + 13 * i + j;
            if (px >= 0) frame[(row_top[k] + r) * frame_width + px] = colour;
          }
        }
      }
    }
    return frame;
  }

  static void expect_frame(const std::vector<uint32_t>& expected) {
    int32_t wrong = 0;
    for (int32_t i = 0; i < frame_width * frame_height; ++i) {
      if (Frame[i] != expected[i] && ++wrong <= 5) {
        ADD_FAILURE() << "pixel " << i % frame_width << "," << i / frame_width << " is " << std::hex
                      << Frame[i] << " not " << expected[i];
      }
    }
    EXPECT_EQ(wrong, 0);
  }
};

TEST_F(PageDrawing, EveryPageAtRestAndHalfwayIn) {
  for (int32_t page = 0; page < 15; ++page) {
    for (int32_t x : {10, -200, -490}) {
      SCOPED_TRACE(testing::Message() << "page " << page << " at " << x);
      std::fill(std::begin(Frame), std::end(Frame), sentinel);
      page_row = 14 * page;
      text_x = x;
      draw_text_page();
      expect_frame(expected_page(14 * page, x));
      EXPECT_EQ(current_colour, 0u);
    }
  }
}

TEST_F(PageDrawing, HiddenPageDrawsNothing) {
  std::fill(std::begin(Frame), std::end(Frame), sentinel);
  for (int32_t x : {-490, -500}) {
    for (int32_t page = 0; page < 15; ++page) {
      page_row = 14 * page;
      text_x = x;
      draw_text_page();
    }
  }
  EXPECT_TRUE(
      std::all_of(std::begin(Frame), std::end(Frame), [](uint32_t p) { return p == sentinel; }));
}

}  // namespace
