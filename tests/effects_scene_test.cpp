// The driver's frame steps against a straightforward model of the scene written
// from the closed-form descriptions: every texel from its own coordinates,
// every box and square pixel by pixel with a bounds check, every byte on its
// own. A synthetic background with scattered key pixels (and near misses,
// green 0xBD and 0xBF) and a noisy texture make any slip show.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "assets/data_format.h"
#include "assets/data_pack.h"
#include "assets/frame_area.h"
#include "assets/images.h"
#include "effects/animation.h"
#include "effects/boxes.h"
#include "effects/key_spans.h"
#include "effects/rotozoom.h"
#include "effects/snake.h"
#include "effects/trig_tables.h"
#include "intro/driver.h"
#include "tests/support/rotozoom_model.h"
#include "text/font_writer.h"
#include "text/text_pages.h"

namespace {

using Bytes = std::array<uint8_t, 4>;  // blue, green, red, fourth

Bytes bytes_of(uint32_t p) {
  return {static_cast<uint8_t>(p), static_cast<uint8_t>(p >> 8), static_cast<uint8_t>(p >> 16),
          static_cast<uint8_t>(p >> 24)};
}

uint32_t word_of(const Bytes& b) {
  return b[0] | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
}

// The model's own copy of everything the scene reads and changes.
struct Model {
  std::vector<Bytes> frame = std::vector<Bytes>(640 * 480);
  std::vector<Bytes> background = std::vector<Bytes>(640 * 480);
  std::vector<Bytes> texture = std::vector<Bytes>(256 * 256);
  int64_t origin_u = 32768, origin_v = 0, zoom = 275, zoom_step = -1, angle = 0;
  int64_t snake_x = 820, snake_angle = 0, wave_angle = 0;

  bool inside(int64_t x, int64_t y) const { return x >= 0 && x < 640 && y >= 0 && y < 480; }
  Bytes& at(int64_t x, int64_t y) { return frame[y * 640 + x]; }
  bool key(int64_t x, int64_t y) const { return background[y * 640 + x][1] == 0xBE; }

  void put(int64_t x, int64_t y, uint32_t colour) {
    if (inside(x, y)) at(x, y) = bytes_of(colour);
  }

  void rotozoom() {
    snake_angle = (snake_angle + 1) % 256;
    for (int64_t y = 0; y < 480; ++y) {
      if (y >= 180 && y < 420) continue;
      for (int64_t x = 0; x < 640; ++x) {
        if (y < 180 && !key(x, y)) continue;
        at(x, y) = texture[rotozoom_model_texel(origin_u, origin_v, zoom, angle, x, y)];
      }
    }
    angle = (angle + 1) % 256;
    zoom += zoom_step;
    if (zoom < 150 || zoom > 350) zoom_step = -zoom_step;
  }

  void shaded_box(int64_t bx, int64_t by) {
    for (int64_t y = by; y < by + 60; ++y)
      for (int64_t x = bx; x < bx + 80; ++x)
        if (inside(x, y))
          for (int i = 0; i < 3; ++i)
            at(x, y)[i] = static_cast<uint8_t>((at(x, y)[i] + 256 - 30) % 256);
    for (int64_t x = bx; x < bx + 80; ++x) put(x, by, 0);
    for (int64_t x = bx; x < bx + 80; ++x) put(x, by + 60, 0);
    for (int64_t y = by; y < by + 60; ++y) put(bx + 80, y, 0);
    for (int64_t y = by; y < by + 60; ++y) put(bx, y, 0);
  }

  void boxes() {
    const int64_t sway = sin96[(wave_angle + 32) % 256];
    for (int64_t i = 0; i < 8; ++i)
      shaded_box(100 + sin96[(2 * wave_angle + 32 * (i + 1)) % 256], -150 + 100 * i + sway);
  }

  void composite() {
    for (int64_t y = 0; y < 480; ++y)
      for (int64_t x = 0; x < 640; ++x)
        if (!key(x, y)) at(x, y) = background[y * 640 + x];
    origin_u = 640;
    origin_v = 480;
  }

  void square(int64_t sx, int64_t sy, int64_t side) {
    const uint32_t g = (3 * side + 100) % 256;
    for (int64_t y = sy; y < sy + side; ++y)
      for (int64_t x = sx; x < sx + side; ++x) {
        const bool edge = x == sx || y == sy || x == sx + side - 1 || y == sy + side - 1;
        put(x, y, edge ? 0x7F7F7F : (g | g << 8 | g << 16));
      }
  }

  void snake() {
    for (int64_t a = 1; a <= 23; ++a) {
      const int64_t x = snake_x + sin96[(wave_angle + 3 * snake_angle + 16 * a) % 256];
      const int64_t y = 280 + sin70_double[(3 * snake_angle + 12 * a + 32) % 256];
      square(x, y, 2 * a + 1);
    }
  }

  void frame_step() {
    if (snake_x > 480) snake_x -= 5;
    rotozoom();
    snake_angle = (snake_angle + 1) % 256;
    wave_angle = (wave_angle + 1) % 256;
    boxes();
    composite();
    snake();
  }
};

class Scene : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { build_trig_tables(); }

  // Key pixels scattered over the whole picture (in the middle rows too,
  // where they keep and re-shade what the Frame held), denser in places.
  void make_pictures(uint32_t seed) {
    std::mt19937 random(seed);
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 640; ++x) {
        uint32_t p = random();
        const uint32_t pick = random() % 16;
        const bool dense = (x / 64 + y / 48) % 3 == 0;
        uint32_t green = (p >> 8) & 0xFF;
        if (pick < (dense ? 12u : 3u))
          green = 0xBE;
        else if (pick == 13)
          green = 0xBD;
        else if (pick == 14)
          green = 0xBF;
        else if (green == 0xBE)
          green = 0xBC;
        p = (p & 0xFFFF00FF) | (green << 8);
        Background[y * 640 + x] = p;
        model.background[y * 640 + x] = bytes_of(p);
      }
    map_key_spans();
    for (int i = 0; i < 256 * 256; ++i) {
      Texture[i] = random();
      model.texture[i] = bytes_of(Texture[i]);
    }
    index_texture();
    for (int i = 0; i < 640 * 480; ++i) {
      Frame[i] = random();
      model.frame[i] = bytes_of(Frame[i]);
    }
    note_drawn_everywhere();
  }

  void start_values() {
    snake_x = 820;
    init_rotozoom_state();
    init_box_layout();
    snake_angle = 0;
    wave_angle = 0;
  }

  int wrong_pixels() {
    int wrong = 0;
    for (int i = 0; i < 640 * 480; ++i) wrong += Frame[i] != word_of(model.frame[i]);
    return wrong;
  }

  Model model;
};

// A few hundred frame steps from the start values: the snake slides in and
// settles, the zoom bounces at 149 and at 351, the angle turns more than once.
TEST_F(Scene, FrameStepsMatchTheModel) {
  make_pictures(20261212);
  start_values();
  for (int step = 1; step <= 420; ++step) {
    ::frame_step();
    model.frame_step();
    ASSERT_EQ(wrong_pixels(), 0) << "frame step " << step;
    ASSERT_EQ(snake_x, model.snake_x) << step;
    ASSERT_EQ(snake_angle, model.snake_angle) << step;
    ASSERT_EQ(wave_angle, model.wave_angle) << step;
    ASSERT_EQ(roto_zoom, model.zoom) << step;
  }
}

// The same from a later point of the timeline: zoom near its top bound and
// odd angles, with another picture.
TEST_F(Scene, FrameStepsMatchTheModelMidRun) {
  make_pictures(7);
  start_values();
  roto_zoom = 340;
  roto_zoom_step = 1;
  roto_angle = 200;
  snake_angle = 77;
  wave_angle = 250;
  model.zoom = 340;
  model.zoom_step = 1;
  model.angle = 200;
  model.snake_angle = 77;
  model.wave_angle = 250;
  for (int step = 1; step <= 60; ++step) {
    ::frame_step();
    model.frame_step();
    ASSERT_EQ(wrong_pixels(), 0) << "frame step " << step;
  }
}

// The frame step lays the Background again only where something was drawn
// over it since the last time. Run twice from the same start, once like that
// and once with every row counted as drawn over (the whole composite), the
// frames agree through the parts of the show that draw over the picture: the
// opening's title bands, the text sliding out and a new page sliding in, and
// the closing picture's bands, with the snake throughout.
TEST_F(Scene, LayingThePictureWhereDrawnGivesTheWholeCompositesFrames) {
  allocate_blocks();
  std::mt19937 random(31);
  for (uint32_t i = 0; i < title_picture_size; ++i)
    TitlePicture[i] = static_cast<uint8_t>(random());
  for (uint32_t i = 0; i < closing_picture_size; ++i)
    ClosingPicture[i] = static_cast<uint8_t>(random());
  for (uint32_t i = 0; i < font_strip_size; ++i) FontStrip[i] = random() % 3 == 0;
  init_text_colours();

  auto frame_hash = [] {
    uint64_t hash = 14695981039346656037u;
    for (uint32_t p : Frame) hash = (hash ^ p) * 1099511628211u;
    return hash;
  };
  auto run = [&](bool whole) {
    make_pictures(5);
    note_drawn_everywhere();
    start_values();
    page_row = 0;
    page_frames = 430;
    text_x = 10;
    std::vector<uint64_t> frames;
    for (int32_t step = 0; step < 260; ++step) {
      if (whole) note_drawn_everywhere();
      if (step < 30) {
        frame_step();
        draw_picture_bands(TitlePicture, 120 - 4 * step, 110 + 4 * step);
      } else {
        frame_step_with_text();
        if (step >= 230)
          draw_picture_bands(ClosingPicture, 2 * (step - 230), 479 - 2 * (step - 230));
      }
      frames.push_back(frame_hash());
    }
    return frames;
  };
  const std::vector<uint64_t> where_drawn = run(false);
  const std::vector<uint64_t> everywhere = run(true);
  for (size_t step = 0; step < where_drawn.size(); ++step)
    ASSERT_EQ(where_drawn[step], everywhere[step]) << "step " << step;
}

}  // namespace
