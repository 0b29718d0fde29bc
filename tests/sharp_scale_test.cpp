// The sharp scaling against a brute-force model of its formula: a target
// pixel of a W x H area over a w x h frame is cut into w x h equal cells,
// each inside one frame pixel; the mean of the cells' frame pixels, rounded
// halves up, is the pixel. Broken factors up and down, whole factors (where
// it is nearest neighbour exactly), a part of the target, another pixel
// format, and the redraw of only what changed; the fast path for a picture
// made larger against the plain one.
#include "picture/sharp_scale.h"
#include "tests/support/frame_changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "picture/nearest_scale.h"

namespace {

uint32_t pixel_of(int32_t i) { return (0x9E3779B9u * static_cast<uint32_t>(i + 1)) & 0xFFFFFF; }

std::vector<uint32_t> numbered_frame(int32_t w, int32_t h, int32_t seed = 0) {
  std::vector<uint32_t> frame(static_cast<size_t>(w * h));
  for (int32_t i = 0; i < w * h; ++i) frame[static_cast<size_t>(i)] = pixel_of(i + seed);
  return frame;
}

uint32_t model_pixel(const std::vector<uint32_t>& frame, int32_t w, int32_t h, int32_t to_w,
                     int32_t to_h, int32_t x, int32_t y) {
  uint64_t sums[3] = {0, 0, 0};
  for (int32_t j = 0; j < h; ++j)
    for (int32_t i = 0; i < w; ++i) {
      const int32_t s = (x * w + i) / to_w, t = (y * h + j) / to_h;
      const uint32_t p = frame[static_cast<size_t>(t * w + s)];
      for (int c = 0; c < 3; ++c) sums[c] += (p >> (16 - 8 * c)) & 0xFF;
    }
  const uint64_t cells = static_cast<uint64_t>(w) * static_cast<uint64_t>(h);
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c)
    out |= static_cast<uint32_t>((2 * sums[c] + cells) / (2 * cells)) << (16 - 8 * c);
  return out;
}

std::vector<uint32_t> scaled(const std::vector<uint32_t>& frame, int32_t w, int32_t h,
                             int32_t to_w, int32_t to_h, AreaPart part, uint32_t fill) {
  std::vector<uint32_t> target(static_cast<size_t>(to_w * to_h), fill);
  const PixelArea area{reinterpret_cast<uint8_t*>(target.data()), to_w, to_h, to_w * 4};
  sharp_scale_frame(frame.data(), w, h, convert_row_xrgb32, 4, area, part, nullptr);
  return target;
}

struct Case {
  int32_t from_w, from_h, to_w, to_h;
};

TEST(SharpScale, EveryPixelIsTheAreaWeightedMeanRoundedHalvesUp) {
  const Case cases[] = {
      {10, 5, 16, 8},    // 1.6 times
      {8, 4, 18, 9},     // 2.25 times, as 640 x 480 on 1920 x 1080
      {64, 48, 144, 108},
      {7, 5, 21, 15},    // 3 times
      {10, 8, 6, 5},     // smaller
      {9, 7, 23, 11},    // a different broken factor on each side
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from_w << "x" << c.from_h << " to " << c.to_w << "x"
                                    << c.to_h);
    const std::vector<uint32_t> frame = numbered_frame(c.from_w, c.from_h);
    const std::vector<uint32_t> target =
        scaled(frame, c.from_w, c.from_h, c.to_w, c.to_h, {0, 0, c.to_w, c.to_h}, 0);
    for (int32_t y = 0; y < c.to_h; ++y)
      for (int32_t x = 0; x < c.to_w; ++x)
        ASSERT_EQ(target[static_cast<size_t>(y * c.to_w + x)] & 0xFFFFFF,
                  model_pixel(frame, c.from_w, c.from_h, c.to_w, c.to_h, x, y))
            << "at " << x << "," << y;
  }
}

TEST(SharpScale, AtWholeFactorsIsNearestNeighbourExactly) {
  const std::vector<uint32_t> frame = numbered_frame(7, 5);
  const std::vector<uint32_t> target = scaled(frame, 7, 5, 21, 15, {0, 0, 21, 15}, 0);
  for (int32_t y = 0; y < 15; ++y)
    for (int32_t x = 0; x < 21; ++x)
      ASSERT_EQ(target[static_cast<size_t>(y * 21 + x)] & 0xFFFFFF,
                frame[static_cast<size_t>(nearest_source(y, 5, 15) * 7 + nearest_source(x, 7, 21))]);
}

TEST(SharpScale, WritesThePartAloneAsTheWholeHasIt) {
  const std::vector<uint32_t> frame = numbered_frame(8, 6);
  const std::vector<uint32_t> whole = scaled(frame, 8, 6, 18, 13, {0, 0, 18, 13}, 0);
  const AreaPart part{3, 2, 11, 7};
  const std::vector<uint32_t> some = scaled(frame, 8, 6, 18, 13, part, 0xABCDEF);
  for (int32_t y = 0; y < 13; ++y)
    for (int32_t x = 0; x < 18; ++x) {
      const bool inside =
          x >= part.x && x < part.x + part.width && y >= part.y && y < part.y + part.height;
      ASSERT_EQ(some[static_cast<size_t>(y * 18 + x)],
                inside ? whole[static_cast<size_t>(y * 18 + x)] : 0xABCDEFu)
          << "at " << x << "," << y;
    }
}

TEST(SharpScale, ConvertsIntoTheTargetFormat) {
  const std::vector<uint32_t> frame = numbered_frame(8, 6);
  const std::vector<uint32_t> wide = scaled(frame, 8, 6, 18, 13, {0, 0, 18, 13}, 0);
  std::vector<uint8_t> target(static_cast<size_t>(18 * 13 * 2), 0);
  sharp_scale_frame(frame.data(), 8, 6, convert_row_rgb565, 2,
                    PixelArea{target.data(), 18, 13, 36}, {0, 0, 18, 13}, nullptr);
  std::vector<uint8_t> expected(target.size());
  convert_frame(convert_row_rgb565, wide.data(), 18, 13, expected.data(), 36);
  EXPECT_EQ(target, expected);
}

// Only the target rows over a changed frame row are written again, and the
// picture is then as a whole redraw makes it.
TEST(SharpScale, RedrawsOnlyTheRowsOverWhatChanged) {
  std::vector<uint32_t> frame = numbered_frame(8, 6);
  std::vector<uint32_t> shown = frame;
  std::vector<uint32_t> target = scaled(frame, 8, 6, 18, 13, {0, 0, 18, 13}, 0);
  frame[static_cast<size_t>(3 * 8 + 5)] ^= 0x102030;
  const PixelArea area{reinterpret_cast<uint8_t*>(target.data()), 18, 13, 18 * 4};
  const WrittenBands written = sharp_scale_frame(frame.data(), 8, 6, convert_row_xrgb32, 4, area,
                                                 {0, 0, 18, 13},
                                                 changes_since(shown, frame, 8, 6));
  ASSERT_EQ(written.count, 1);
  // Frame row 3 covers [3, 4) of 6: target rows 6 (which also covers row 2)
  // to 8 (which also covers row 4) of 13.
  EXPECT_EQ(written.bands[0].y, 6);
  EXPECT_EQ(written.bands[0].height, 3);
  EXPECT_EQ(target, scaled(frame, 8, 6, 18, 13, {0, 0, 18, 13}, 0));
}

// Every converter's format, as the scaling writes into it.
struct Format {
  RowConverter converter;
  int32_t bytes;
};
const Format all_formats[] = {{convert_row_xrgb32, 4}, {convert_row_xbgr32, 4},
                              {convert_row_rgb24, 3},  {convert_row_bgr24, 3},
                              {convert_row_rgb565, 2}, {convert_row_bgr565, 2},
                              {convert_row_rgb555, 2}, {convert_row_bgr555, 2}};

// The fast path (the picture made larger on both axes) gives the plain
// path's bytes in every format: broken factors on one axis or both, whole
// factors, a picture made smaller (the plain path for both), odd sizes and
// the screens' places, a part of the target; the whole frame first, then
// changes against `shown` in the first, middle and last rows and columns,
// whole rows and columns, corners, and a frame that has not changed. The
// screens' places (many pixels) take one format of each pixel size.
TEST(SharpScale, TheFastPathGivesThePlainPathsBytes) {
  struct Sizes {
    int32_t from_w, from_h, to_w, to_h;
    AreaPart part;
  };
  const Format one_of_each_size[] = {{convert_row_xrgb32, 4}, {convert_row_bgr24, 3},
                                     {convert_row_rgb565, 2}};
  const Sizes cases[] = {
      {64, 48, 144, 108, {0, 0, 144, 108}},  // 2.25 times, as 640 x 480 on 1920 x 1080
      {64, 48, 144, 108, {7, 5, 101, 77}},
      {40, 30, 64, 48, {0, 0, 64, 48}},      // 1.6 times
      {13, 7, 39, 21, {0, 0, 39, 21}},       // 3 times, odd widths
      {13, 7, 41, 23, {3, 1, 37, 19}},       // broken factors with no common factor
      {17, 9, 17, 31, {0, 0, 17, 31}},       // taller only
      {64, 48, 128, 108, {0, 0, 128, 108}},  // whole across, broken down
      {64, 48, 144, 96, {0, 0, 144, 96}},    // broken across, whole down
      {64, 48, 40, 30, {0, 0, 40, 30}},      // smaller
      {64, 48, 100, 30, {2, 3, 90, 25}},     // larger across, smaller down
      {640, 480, 641, 481, {0, 0, 641, 481}},
      {640, 480, 1366, 768, {1, 0, 1365, 768}},
      {640, 480, 1366, 1025, {1, 0, 1365, 1025}},
      {640, 480, 1024, 768, {0, 0, 1024, 768}},
      {640, 480, 1440, 1080, {100, 37, 1201, 1003}},
      {640, 480, 1920, 1080, {0, 0, 1920, 1080}},
      {640, 480, 3840, 2160, {5, 3, 3833, 2150}},
  };
  // The frame pixels changed in a round: whole rows or columns (`whole`), or
  // single pixels, at a place of each axis: 0 first, 1 middle, 2 last.
  struct Spot {
    int32_t column, row;
  };
  struct Change {
    const char* what;
    bool whole_rows, whole_columns;
    std::vector<Spot> spots;
  };
  const Change changes[] = {
      {"the first row", true, false, {{0, 0}}},
      {"the last row", true, false, {{0, 2}}},
      {"the middle row", true, false, {{0, 1}}},
      {"the first column", false, true, {{0, 0}}},
      {"the last column", false, true, {{2, 0}}},
      {"the middle column", false, true, {{1, 0}}},
      {"the corners", false, false, {{0, 0}, {2, 0}, {0, 2}, {2, 2}}},
      {"the middle and the edges' middles", false, false, {{1, 1}, {0, 1}, {2, 1}, {1, 0}, {1, 2}}},
      {"nothing", false, false, {}},
  };
  const auto place = [](int32_t at, int32_t size) { return at == 0 ? 0 : at == 1 ? size / 2 : size - 1; };
  for (const Sizes& c : cases)
    for (const Format& f : all_formats) {
      if (c.from_w * c.from_h > 10000 &&
          std::none_of(std::begin(one_of_each_size), std::end(one_of_each_size),
                       [&](const Format& g) { return g.converter == f.converter; }))
        continue;
      SCOPED_TRACE(testing::Message() << c.from_w << "x" << c.from_h << " to " << c.to_w << "x"
                                      << c.to_h << ", " << f.bytes << " bytes, format "
                                      << &f - all_formats);
      std::vector<uint32_t> frame = numbered_frame(c.from_w, c.from_h, c.to_w);
      // The unused byte set, which no channel may take in.
      for (uint32_t& pixel : frame) pixel |= (pixel & 0xFF) << 24;
      const int32_t pitch = c.to_w * f.bytes;
      std::vector<uint8_t> fast(static_cast<size_t>(pitch) * c.to_h, 0x5A);
      std::vector<uint8_t> plain = fast;
      const PixelArea fast_area{fast.data(), c.to_w, c.to_h, pitch};
      const PixelArea plain_area{plain.data(), c.to_w, c.to_h, pitch};
      std::vector<uint32_t> shown(frame.size(), 0);
      // The fast path's bytes are the plain path's, and every byte it
      // changed lies in a band it names, inside the part.
      const auto compare = [&](const char* what) {
        const std::vector<uint8_t> before = fast;
        const ChangedColumns* changed = changes_since(shown, frame, c.from_w, c.from_h);
        const WrittenBands a = sharp_scale_frame(frame.data(), c.from_w, c.from_h, f.converter,
                                                 f.bytes, fast_area, c.part, changed);
        sharp_scale_frame_plain(frame.data(), c.from_w, c.from_h, f.converter, f.bytes,
                                plain_area, c.part, changed);
        ASSERT_TRUE(fast == plain) << what;
        for (int32_t k = 0; k < a.count; ++k) {
          const AreaPart& band = a.bands[k];
          EXPECT_TRUE(band.x >= c.part.x && band.y >= c.part.y &&
                      band.x + band.width <= c.part.x + c.part.width &&
                      band.y + band.height <= c.part.y + c.part.height)
              << what << ": band " << k;
        }
        for (size_t i = 0; i < fast.size(); ++i) {
          if (fast[i] == before[i]) continue;
          const int32_t x = static_cast<int32_t>(i % static_cast<size_t>(pitch)) / f.bytes;
          const int32_t y = static_cast<int32_t>(i / static_cast<size_t>(pitch));
          bool named = false;
          for (int32_t k = 0; k < a.count; ++k) {
            const AreaPart& band = a.bands[k];
            named = named || (x >= band.x && x < band.x + band.width && y >= band.y &&
                              y < band.y + band.height);
          }
          ASSERT_TRUE(named) << what << ": pixel " << x << "," << y << " changed outside the bands";
        }
      };
      compare("the whole frame");
      // Changed pixels take the darkest and the brightest values in turn, the
      // sums' bounds.
      uint32_t round = 0;
      for (const Change& change : changes) {
        for (const Spot& spot : change.spots) {
          const int32_t column = place(spot.column, c.from_w), row = place(spot.row, c.from_h);
          for (int32_t t = 0; t < c.from_h; ++t)
            for (int32_t s = 0; s < c.from_w; ++s) {
              const bool hit = change.whole_rows      ? t == row
                               : change.whole_columns ? s == column
                                                      : s == column && t == row;
              if (hit)
                frame[static_cast<size_t>(t * c.from_w + s)] =
                    (s + t + round) % 2 ? 0xFFFFFFFFu : 0x00000000u;
            }
        }
        ++round;
        compare(change.what);
        if (HasFatalFailure()) return;
      }
    }
}

// A frame that differs from `shown` in a few columns of a few rows: the
// fast path redraws only the target columns over them, and the target is
// then as a whole plain scale of the frame makes it.
TEST(SharpScale, TheFastPathRedrawsOnlyTheChangedColumnsAsTheWholeHasThem) {
  struct Sizes {
    int32_t from_w, from_h, to_w, to_h;
    AreaPart part;
  };
  const Sizes sizes[] = {
      {64, 48, 144, 108, {0, 0, 144, 108}},  // 2.25 times
      {64, 48, 144, 108, {7, 5, 101, 77}},
      {40, 30, 64, 48, {0, 0, 64, 48}},      // 1.6 times
      {13, 7, 41, 23, {3, 1, 37, 19}},       // broken factors with no common factor
      {640, 480, 1440, 1080, {0, 0, 1440, 1080}},
  };
  // The frame pixels changed: each at a sixth of the width and height, and
  // pixels on from there (the last column where the width is reached).
  struct Pixel {
    int32_t column_sixths, column_add, row_sixths, row_add;
  };
  struct Change {
    const char* what;
    std::vector<Pixel> pixels;
  };
  const Change changes[] = {
      {"the first column", {{0, 0, 1, 0}, {0, 0, 4, 0}}},
      {"the last column", {{6, 0, 2, 0}, {6, 0, 5, 0}}},
      {"a single pixel in the middle", {{3, 0, 3, 0}}},
      {"two rows apart", {{2, 0, 2, 0}, {2, 1, 2, 2}}},
      // Several spans of a row, and the row below's between and across them:
      // a target row over both takes their spans together.
      {"spans apart in two rows", {{1, 0, 3, 0}, {1, 3, 3, 0}, {1, 2, 3, 1}, {4, 0, 3, 0},
                                   {4, 2, 3, 1}, {5, 0, 3, 1}}},
  };
  const auto place = [](int32_t sixths, int32_t add, int32_t size) {
    return std::min(size - 1, sixths * size / 6 + add);
  };
  const Format formats[] = {{convert_row_xrgb32, 4}, {convert_row_rgb565, 2},
                            {convert_row_bgr24, 3}};
  for (const Sizes& c : sizes)
    for (const Change& change : changes)
      for (const Format& f : formats) {
        SCOPED_TRACE(testing::Message() << c.from_w << "x" << c.from_h << " to " << c.to_w << "x"
                                        << c.to_h << ", " << change.what << ", " << f.bytes
                                        << " bytes");
        std::vector<uint32_t> frame = numbered_frame(c.from_w, c.from_h);
        std::vector<uint32_t> shown(frame.size(), 0);
        const int32_t pitch = c.to_w * f.bytes;
        std::vector<uint8_t> fast(static_cast<size_t>(pitch * c.to_h), 0x5A);
        std::vector<uint8_t> plain = fast;
        const PixelArea fast_area{fast.data(), c.to_w, c.to_h, pitch};
        sharp_scale_frame(frame.data(), c.from_w, c.from_h, f.converter, f.bytes, fast_area,
                          c.part, changes_since(shown, frame, c.from_w, c.from_h));
        uint32_t flip = 0x805A21;
        for (const Pixel& p : change.pixels) {
          const int32_t column = place(p.column_sixths, p.column_add, c.from_w);
          const int32_t row = place(p.row_sixths, p.row_add, c.from_h);
          frame[static_cast<size_t>(row * c.from_w + column)] ^= flip;
          flip += 0x10101;
        }
        const WrittenBands written =
            sharp_scale_frame(frame.data(), c.from_w, c.from_h, f.converter, f.bytes, fast_area,
                              c.part, changes_since(shown, frame, c.from_w, c.from_h));
        sharp_scale_frame_plain(frame.data(), c.from_w, c.from_h, f.converter, f.bytes,
                                PixelArea{plain.data(), c.to_w, c.to_h, pitch}, c.part, nullptr);
        ASSERT_EQ(fast, plain);
        for (int32_t k = 0; k < written.count; ++k) EXPECT_LT(written.bands[k].width, c.part.width);
      }
}

}  // namespace
