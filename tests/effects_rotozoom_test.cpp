// The keyed rotozoom and the background composite on small, readable
// pictures: a texture whose every texel names its own row and column, and
// backgrounds that are all key, all non-key, or keyed pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "assets/images.h"
#include "effects/animation.h"
#include "effects/key_spans.h"
#include "effects/rotozoom.h"
#include "effects/trig_tables.h"

namespace {

constexpr uint32_t sentinel = 0x5A5A5A5A;  // no texel and no background pixel below equals it
constexpr uint32_t key_pixel = 0x0000BE00;
constexpr uint32_t plain_pixel = 0x00102030;

// Texel (row r, column q) reads 0x01RR00QQ.
uint32_t texel_naming(uint32_t r, uint32_t q) { return 0x01000000 | (r << 16) | q; }
uint32_t texel_row(uint32_t texel) { return (texel >> 16) & 0xFF; }
uint32_t texel_column(uint32_t texel) { return texel & 0xFF; }

uint32_t& frame_at(int x, int y) { return Frame[y * frame_width + x]; }
uint32_t& background_at(int x, int y) { return Background[y * frame_width + x]; }

class Rotozoom : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { build_trig_tables(); }
  void SetUp() override {
    for (uint32_t r = 0; r < 256; ++r)
      for (uint32_t q = 0; q < 256; ++q) Texture[r * 256 + q] = texel_naming(r, q);
    index_texture();
    std::fill(std::begin(Background), std::end(Background), key_pixel);
    map_key_spans();
    std::fill(std::begin(Frame), std::end(Frame), sentinel);
    init_rotozoom_state();
    snake_angle = 0;
  }
};

// Angle 0, zoom 256: a screen row steps one texture row per pixel, and each
// screen row steps 255/256 of a texture column; pixel (127, 128) shows the
// origin, and the lower band goes on as if it lay right under row 179.
TEST_F(Rotozoom, AngleZeroZoom256Steps) {
  struct Case {
    int x, y;
    uint32_t row, column;
  };
  const Case cases[] = {
      {127, 128, 0, 0},   {128, 128, 1, 0},   {126, 128, 255, 0},  {0, 128, 129, 0},
      {639, 128, 0, 0},   {127, 129, 0, 0},   {127, 130, 0, 1},    {127, 127, 0, 255},
      {127, 0, 0, 128},   {639, 179, 0, 50},  {300, 50, 173, 178}, {127, 420, 0, 51},
      {0, 479, 129, 110}, {639, 479, 0, 110},
  };
  rotozoom_draw(0, 0, 256, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "pixel (" << c.x << ", " << c.y << ")");
    EXPECT_EQ(texel_row(frame_at(c.x, c.y)), c.row);
    EXPECT_EQ(texel_column(frame_at(c.x, c.y)), c.column);
  }
}

TEST_F(Rotozoom, OriginIsShownAtPixel127_128) {
  rotozoom_draw(0x1234A5C3, 0x00007F01, 300, 77);
  EXPECT_EQ(frame_at(127, 128), texel_naming(0xA5, 0x7F));
}

TEST_F(Rotozoom, OnlyTheLowByteOfTheAngleCounts) {
  rotozoom_draw(640, 480, 300, 5);
  const std::vector<uint32_t> narrow(std::begin(Frame), std::end(Frame));
  std::fill(std::begin(Frame), std::end(Frame), sentinel);
  rotozoom_draw(640, 480, 300, 256 * 7 + 5);
  EXPECT_TRUE(std::equal(narrow.begin(), narrow.end(), std::begin(Frame)));
}

// The upper band is drawn only at key pixels, the middle rows never, the
// lower band at every pixel.
TEST_F(Rotozoom, RowsWritten) {
  for (uint32_t background : {key_pixel, plain_pixel}) {
    std::fill(std::begin(Background), std::end(Background), background);
    map_key_spans();
    std::fill(std::begin(Frame), std::end(Frame), sentinel);
    rotozoom_draw(640, 480, 200, 40);
    for (int y = 0; y < frame_height; ++y) {
      const bool drawn = (y < 180 && background == key_pixel) || y >= 420;
      int written = 0;
      for (int x = 0; x < frame_width; ++x) written += frame_at(x, y) != sentinel;
      EXPECT_EQ(written, drawn ? frame_width : 0)
          << "row " << y << " background " << std::hex << background;
    }
  }
}

// Only the green byte decides; the other three bytes play no part.
TEST_F(Rotozoom, KeyTestReadsTheGreenByteAlone) {
  struct Case {
    uint32_t background;
    bool key;
  };
  const Case cases[] = {
      {0x0000BE00, true},  {0xFFFFBEFF, true},  {0x01BEBEBE, true},  {0x0000BD00, false},
      {0x0000BF00, false}, {0x00BE00BE, false}, {0xBE0000BE, false}, {0xFFBEBDBE, false},
  };
  std::fill(std::begin(Background), std::end(Background), plain_pixel);
  int column = 0;
  for (const Case& c : cases) {
    background_at(column, 60) = c.background;
    background_at(column, 450) = c.background;
    column += 37;
  }
  map_key_spans();
  rotozoom_draw(640, 480, 256, 0);
  const std::vector<uint32_t> drawn(std::begin(Frame), std::end(Frame));
  composite_background();
  column = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.background);
    const uint32_t upper_texel = drawn[60 * frame_width + column];
    const uint32_t lower_texel = drawn[450 * frame_width + column];
    EXPECT_EQ(upper_texel != sentinel, c.key);
    EXPECT_NE(lower_texel, sentinel);
    // The composite keeps the texture at key pixels and restores the whole
    // background pixel, fourth byte included, everywhere else.
    EXPECT_EQ(frame_at(column, 60), c.key ? upper_texel : c.background);
    EXPECT_EQ(frame_at(column, 450), c.key ? lower_texel : c.background);
    column += 37;
  }
}

TEST_F(Rotozoom, CompositeCopiesNonKeyPixelsAndResetsTheOrigin) {
  // Non-key pixels all differ, and their green byte is 0xBD.
  auto plain = [](uint32_t i) { return 0x8000BD00u | (i & 0xFF) | ((i >> 8) << 16); };
  for (int i = 0; i < frame_width * frame_height; ++i)
    Background[i] = (i % 3 == 0) ? 0x7700BE11u : plain(i);
  map_key_spans();
  roto_origin_u = 12345;
  roto_origin_v = 678;
  composite_background();
  for (int i = 0; i < frame_width * frame_height; ++i)
    ASSERT_EQ(Frame[i], (i % 3 == 0) ? sentinel : plain(i)) << "pixel " << i;
  EXPECT_EQ(roto_origin_u, 640u);
  EXPECT_EQ(roto_origin_v, 480u);
}

// Draw k uses zoom 276 - k down to 149, then rises to 351, and the whole
// bounce repeats every 404 draws; the angle turns by one a draw.
TEST_F(Rotozoom, ZoomAndAngleSequence) {
  struct Case {
    int draw;
    uint32_t zoom;
  };
  const Case cases[] = {{1, 275},   {2, 274},   {126, 150}, {127, 149}, {128, 150}, {129, 151},
                        {328, 350}, {329, 351}, {330, 350}, {405, 275}, {531, 149}, {532, 150}};
  uint32_t zooms[600];
  for (int k = 1; k < 600; ++k) {
    zooms[k] = roto_zoom;
    ASSERT_EQ(roto_angle, (k - 1) & 0xFF) << "draw " << k;
    rotozoom_step();
  }
  for (const Case& c : cases) EXPECT_EQ(zooms[c.draw], c.zoom) << "draw " << c.draw;
  for (int k = 1; k <= 127; ++k)
    EXPECT_EQ(zooms[k], static_cast<uint32_t>(276 - k)) << "draw " << k;
  for (int k = 1; k < 600; ++k) {
    EXPECT_GE(zooms[k], 149u) << k;
    EXPECT_LE(zooms[k], 351u) << k;
  }
}

// The first draw of the run samples the start origin (0x8000, 0); after the
// composite every draw samples (640, 480).
TEST_F(Rotozoom, FirstDrawUsesTheStartOrigin) {
  rotozoom_step();
  EXPECT_EQ(frame_at(127, 128), texel_naming(0x80, 0x00));
  composite_background();
  rotozoom_step();
  EXPECT_EQ(frame_at(127, 128), texel_naming(0x02, 0x01));
}

TEST_F(Rotozoom, EachDrawAdvancesTheSnakeAngle) {
  snake_angle = 254;
  rotozoom_draw(0, 0, 256, 0);
  EXPECT_EQ(snake_angle, 255);
  rotozoom_step();
  EXPECT_EQ(snake_angle, 0);
}

}  // namespace
