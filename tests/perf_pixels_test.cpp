// The fast pixel paths (vector code on x86-64) against plain per-pixel
// models written straight from the formulas, over whole frames of random
// data: every key pattern, every angle, many zooms and origins, every
// converter at every alignment, every row copy at every level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "assets/data_pack.h"
#include "assets/images.h"
#include "picture/row_converters.h"
#include "effects/animation.h"
#include "effects/boxes.h"
#include "effects/key_spans.h"
#include "effects/rotozoom.h"
#include "effects/trig_tables.h"
#include "tests/support/rotozoom_model.h"

namespace {

constexpr int32_t pixel_count = frame_width * frame_height;
// The frame the models draw into. It starts each comparison as a copy of Frame, so a pixel the
// fast code should have left alone is checked as strictly as one it should have drawn.
std::vector<uint32_t> model_frame(pixel_count);

// Only bits 8 to 15 decide: 0x12BE34 and 0xFFBE00 are both keys, 0x12BF34 is not. The other three
// bytes may hold anything.
bool is_key(uint32_t pixel) { return ((pixel >> 8) & 0xFF) == 0xBE; }

// Three bands with different rules: above row 180 the texture shows only through key pixels, rows
// 180 to 419 stay as they were, and from row 420 down every pixel is drawn whatever Background
// holds there.
void model_rotozoom(uint32_t origin_u, uint32_t origin_v, uint32_t zoom, uint32_t angle) {
  for (int32_t y = 0; y < frame_height; ++y) {
    if (y >= 180 && y < 420) continue;
    for (int32_t x = 0; x < frame_width; ++x) {
      const int32_t i = y * frame_width + x;
      if (y < 180 && !is_key(Background[i])) continue;
      model_frame[i] = Texture[rotozoom_model_texel(origin_u, origin_v, zoom, angle, x, y)];
    }
  }
}

// Works on top of what model_frame already holds: key pixels keep their present colour, so the
// caller must have copied Frame into it first.
void model_composite() {
  for (int32_t i = 0; i < pixel_count; ++i)
    if (!is_key(Background[i])) model_frame[i] = Background[i];
}

// Background patterns: which pixels are holes, and what the other bytes hold.
enum class Keys { none, all, random_half, sparse, runs, alternate, near_misses };

// The mask clears the green byte before 0xBE goes in; the other bytes, the top one included, stay
// random, so code that compared more than the green byte would miss these keys.
uint32_t key_pixel(std::mt19937& random) { return (random() & 0xFFFF00FFu) | 0xBE00u; }

// A pixel whose green byte is anything but 0xBE, often 0xBD or 0xBF.
uint32_t plain_pixel(std::mt19937& random) {
  uint32_t p = random();
  // For about half the pixels the green byte becomes 0xBD + 0 or 0xBD + 2, the two direct
  // neighbours of the key value.
  if (random() % 2) p = (p & 0xFFFF00FFu) | ((0xBDu + 2 * (random() % 2)) << 8);
  // A random green byte may still be 0xBE; flipping its lowest bit turns it into 0xBF, so no plain
  // pixel is ever a key.
  if (((p >> 8) & 0xFF) == 0xBE) p ^= 0x100;
  return p;
}

void fill_background(Keys keys, std::mt19937& random) {
  // About one pixel in fifty is a hole.
  std::bernoulli_distribution sparse(0.02);
  int32_t run_left = 0;
  bool in_hole = false;
  for (int32_t i = 0; i < pixel_count; ++i) {
    bool hole = false;
    switch (keys) {
      case Keys::none:
        hole = false;
        break;
      case Keys::all:
        hole = true;
        break;
      case Keys::random_half:
        hole = random() % 2;
        break;
      case Keys::sparse:
        hole = sparse(random);
        break;
      case Keys::alternate:
        hole = i % 2;
        break;
      case Keys::near_misses:
        hole = i % 7 == 3;
        break;
      case Keys::runs:
        // Runs of 1 to 40 pixels, holes and plain in turn. in_hole starts false and is flipped
        // before the first run, so the picture opens with a hole; runs carry on across row ends.
        if (run_left == 0) {
          in_hole = !in_hole;
          run_left = 1 + static_cast<int32_t>(random() % 40);
        }
        --run_left;
        hole = in_hole;
        break;
    }
    Background[i] = hole ? key_pixel(random) : plain_pixel(random);
  }
  // Must come after the loop: the spans describe the holes of the finished Background, and each
  // refill makes the earlier ones stale.
  map_key_spans();
}

void fill_random(uint32_t* pixels, int32_t count, std::mt19937& random) {
  for (int32_t i = 0; i < count; ++i) pixels[i] = random();
}

// The first differing pixel, so that a failure says where.
void expect_frame_is_model(const char* what) {
  // Stops at the first difference in row order; index i then gives the column as i % frame_width
  // and the row as i / frame_width.
  const auto* at = std::mismatch(Frame, Frame + pixel_count, model_frame.begin()).first;
  if (at == Frame + pixel_count) return;
  const auto i = static_cast<int32_t>(at - Frame);
  // ADD_FAILURE does not leave the calling test, which is why callers look at HasFailure()
  // afterwards and return instead of reporting the same trouble for hundreds of frames.
  ADD_FAILURE() << what << ": pixel (" << i % frame_width << ", " << i / frame_width << ") is "
                << std::hex << *at << ", the model has " << model_frame[i];
}

class FastPixels : public ::testing::Test {
 protected:
  // Built once, before the first test of the suite, since the drawing under test and the tests
  // share these tables.
  static void SetUpTestSuite() { build_trig_tables(); }
  // A fixed seed in a fixture made anew for each test: every test sees the same numbers on each
  // run, whichever tests ran before it.
  std::mt19937 random{20240611};
};

TEST_F(FastPixels, RotozoomDrawsTheModelsPixelsForEveryKeyPatternAndAngle) {
  const Keys patterns[] = {Keys::none, Keys::all,       Keys::random_half, Keys::sparse,
                           Keys::runs, Keys::alternate, Keys::near_misses};
  // The run's zooms, the bounds around them, and wide ones whose products wrap.
  const uint32_t zooms[] = {149, 150, 256,  275,     351,        0,
                            1,   255, 4096, 0x10000, 0x7FFFFFFF, 0xFFFFFFFF};
  fill_random(Texture, texture_size * texture_size, random);
  index_texture();
  int32_t draws = 0;
  for (Keys keys : patterns) {
    fill_background(keys, random);
    for (uint32_t angle = 0; angle < 256; ++angle) {
      // The pattern's number shifts the choice, so an angle meets a different zoom under each of
      // the seven patterns: angle 0 takes 149 with Keys::none, 150 with Keys::all, 256 with
      // Keys::random_half.
      const uint32_t zoom = zooms[(angle + static_cast<uint32_t>(keys)) % std::size(zooms)];
      // Every third angle uses the origin that composite_background sets; the others take any
      // 32-bit value, so the coordinate sums wrap as well.
      const uint32_t origin_u = angle % 3 == 0 ? 640 : random();
      const uint32_t origin_v = angle % 3 == 0 ? 480 : random();
      fill_random(Frame, pixel_count, random);
      std::copy(Frame, Frame + pixel_count, model_frame.begin());
      // Each draw also moves snake_angle on by one. The cast below keeps the expectation right
      // when the byte goes from 255 to 0.
      const uint8_t snake_before = snake_angle;
      rotozoom_draw(origin_u, origin_v, zoom,
                    angle + 256 * (angle % 5));  // only the low 8 bits count
      model_rotozoom(origin_u, origin_v, zoom, angle);
      ASSERT_EQ(snake_angle, static_cast<uint8_t>(snake_before + 1));
      SCOPED_TRACE(::testing::Message()
                   << "keys " << static_cast<int>(keys) << ", angle " << angle << ", zoom " << zoom
                   << ", origin (" << origin_u << ", " << origin_v << ")");
      expect_frame_is_model("rotozoom");
      if (HasFailure()) return;
      ++draws;
    }
  }
  // Guards against a loop that silently covers less than seven patterns at 256 angles, 1792 draws.
  EXPECT_EQ(draws, 7 * 256);
}

// A texture of few colours is read as a byte a texel; one colour more than a
// byte names, as it stands. Either way the model's pixels.
TEST_F(FastPixels, RotozoomDrawsTheModelsPixelsFromATextureOfFewColours) {
  // 256 is the last count whose colours a byte can number from 0 to 255, and 257 the first beyond
  // it, so both sides of the switch are drawn.
  const int32_t colour_counts[] = {1, 2, 255, 256, 257};
  fill_background(Keys::runs, random);
  for (int32_t colours : colour_counts) {
    std::vector<uint32_t> palette(static_cast<size_t>(colours));
    for (uint32_t& c : palette) c = random();
    // Each colour at least once, the rest anywhere.
    for (int32_t i = 0; i < texture_size * texture_size; ++i)
      Texture[i] = palette[static_cast<size_t>(i < colours ? i : random() % colours)];
    // Until here the first texels hold the palette in order; shuffling spreads the rare colours,
    // so that the 257th may turn up anywhere in the texture.
    std::shuffle(Texture, Texture + texture_size * texture_size, random);
    index_texture();
    // Sixteen angles, 0, 17, 34 and so on to 255, with zooms from 150 to 405.
    for (uint32_t angle = 0; angle < 256; angle += 17) {
      const uint32_t zoom = 150 + angle;
      const uint32_t origin_u = random(), origin_v = random();
      fill_random(Frame, pixel_count, random);
      std::copy(Frame, Frame + pixel_count, model_frame.begin());
      rotozoom_draw(origin_u, origin_v, zoom, angle);
      model_rotozoom(origin_u, origin_v, zoom, angle);
      SCOPED_TRACE(::testing::Message() << colours << " colours, angle " << angle);
      expect_frame_is_model("rotozoom");
      if (HasFailure()) return;
    }
  }
}

TEST_F(FastPixels, CompositeRestoresExactlyTheNonKeyPixels) {
  const Keys patterns[] = {Keys::none, Keys::all,       Keys::random_half, Keys::sparse,
                           Keys::runs, Keys::alternate, Keys::near_misses};
  for (Keys keys : patterns) {
    for (int32_t round = 0; round < 3; ++round) {
      fill_background(keys, random);
      fill_random(Frame, pixel_count, random);
      std::copy(Frame, Frame + pixel_count, model_frame.begin());
      // Values other than 640 and 480, so that the checks below prove the composite itself sets
      // the origin.
      roto_origin_u = 1;
      roto_origin_v = 2;
      composite_background();
      model_composite();
      SCOPED_TRACE(::testing::Message()
                   << "keys " << static_cast<int>(keys) << ", round " << round);
      expect_frame_is_model("composite");
      EXPECT_EQ(roto_origin_u, 640u);
      EXPECT_EQ(roto_origin_v, 480u);
      if (HasFailure()) return;
    }
  }
}

// The frame step draws the texture and the boxes only into the holes; with
// the composite after them the frame is that of the whole-band drawing, for
// every key pattern, over a whole turn of the angle and the boxes' wave.
TEST_F(FastPixels, DrawingIntoTheHolesGivesTheSameFrameAfterTheComposite) {
  const Keys patterns[] = {Keys::none, Keys::all,       Keys::random_half, Keys::sparse,
                           Keys::runs, Keys::alternate, Keys::near_misses};
  fill_random(Texture, texture_size * texture_size, random);
  index_texture();
  init_box_layout();
  for (Keys keys : patterns) {
    fill_background(keys, random);
    fill_random(Frame, pixel_count, random);
    std::copy(Frame, Frame + pixel_count, model_frame.begin());
    // Each pattern starts from the same rotozoom state, which then runs on through its 256 steps.
    init_rotozoom_state();
    std::vector<uint32_t> whole(pixel_count);
    for (int32_t step = 0; step < 256; ++step) {
      wave_angle = static_cast<uint8_t>(step);
      // The whole bands and boxes, their frame kept in model_frame.
      std::copy(model_frame.begin(), model_frame.end(), Frame);
      // The first drawing moves this state on and its composite resets the origin; it is saved
      // here so that the second drawing can start from exactly the same point.
      const uint32_t origin_u = roto_origin_u, origin_v = roto_origin_v;
      const uint32_t zoom = roto_zoom, angle = roto_angle;
      const int32_t zoom_step = roto_zoom_step;
      rotozoom_step();
      draw_boxes();
      composite_background();
      std::copy(Frame, Frame + pixel_count, whole.begin());
      // The same from the same frame and state, into the holes.
      std::copy(model_frame.begin(), model_frame.end(), Frame);
      roto_origin_u = origin_u;
      roto_origin_v = origin_v;
      roto_zoom = zoom;
      roto_angle = static_cast<uint8_t>(angle);
      roto_zoom_step = zoom_step;
      rotozoom_step_into_holes();
      draw_boxes_into_holes();
      // Needed before comparing: the whole-band drawing also paints over plain pixels, and only
      // the composite brings both frames back to Background there.
      composite_background();
      // The whole-band frame is the model for this step and the starting frame of the next, so
      // pixels that no step draws carry over as they would in a run.
      std::copy(whole.begin(), whole.end(), model_frame.begin());
      SCOPED_TRACE(::testing::Message() << "keys " << static_cast<int>(keys) << ", step " << step);
      expect_frame_is_model("into the holes");
      if (HasFailure()) return;
    }
  }
}

// The converters' formulas, pixel by pixel, as the bytes they put in memory.
struct Format {
  const char* name;
  RowConverter converter;
  uint32_t bytes_per_pixel;
  uint32_t (*pixel)(uint32_t p);  // the little-endian value stored
};

// The 16-bit formats cut the low bits off without rounding. For 0x00FF8040, rgb565 gives 0xF800 |
// 0x0400 | 0x0008 = 0xFC08, and bgr565 gives 0x4000 | 0x0400 | 0x001F = 0x441F. xrgb32 passes the
// top byte through, while xbgr32 stores zero there.
const Format formats[] = {
    {"xrgb32", convert_row_xrgb32, 4, [](uint32_t p) { return p; }},
    {"xbgr32", convert_row_xbgr32, 4,
     [](uint32_t p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }},
    {"rgb24", convert_row_rgb24, 3, [](uint32_t p) { return p & 0xFFFFFF; }},
    {"bgr24", convert_row_bgr24, 3,
     [](uint32_t p) { return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF); }},
    {"rgb565", convert_row_rgb565, 2,
     [](uint32_t p) { return ((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F); }},
    {"bgr565", convert_row_bgr565, 2,
     [](uint32_t p) { return ((p & 0xF8) << 8) | ((p >> 5) & 0x07E0) | ((p >> 19) & 0x001F); }},
    {"rgb555", convert_row_rgb555, 2,
     [](uint32_t p) { return ((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x001F); }},
    {"bgr555", convert_row_bgr555, 2,
     [](uint32_t p) { return ((p & 0xF8) << 7) | ((p >> 6) & 0x03E0) | ((p >> 19) & 0x001F); }},
};

TEST_F(FastPixels, ConvertersWriteTheModelsBytesAtEveryCountAndAlignment) {
  constexpr uint32_t guard = 64;  // bytes around the row that must stay untouched
  // Four spare pixels, because the longest row may start up to three pixels in.
  std::vector<uint32_t> source(frame_width + 4);
  std::vector<uint8_t> out(4 * frame_width + 2 * guard + 8), expected(out.size());
  std::vector<uint32_t> counts;
  // Every short count, zero included, so that each possible remainder after a vector loop occurs;
  // a count of zero must write nothing.
  for (uint32_t n = 0; n <= 40; ++n) counts.push_back(n);
  counts.insert(counts.end(), {63, 64, 65, 319, 320, 639, 640});
  for (const Format& format : formats) {
    for (uint32_t count : counts) {
      for (uint32_t offset = 0; offset < 4; ++offset) {  // source and destination alignment
        fill_random(source.data(), static_cast<int32_t>(source.size()), random);
        for (uint8_t& b : out) b = static_cast<uint8_t>(random());
        // Copied after the random fill and compared whole, so a single stray byte before or after
        // the row fails the test.
        expected = out;
        // The same offset moves the source by whole pixels, 0 to 12 bytes, but the target by
        // single bytes, 0 to 3.
        const uint32_t* first = source.data() + offset;
        uint8_t* target = out.data() + guard + offset;
        for (uint32_t i = 0; i < count; ++i) {
          const uint32_t value = format.pixel(first[i]);
          for (uint32_t b = 0; b < format.bytes_per_pixel; ++b)
            expected[guard + offset + i * format.bytes_per_pixel + b] =
                static_cast<uint8_t>(value >> (8 * b));
        }
        format.converter(first, target, count);
        ASSERT_EQ(out, expected) << format.name << ", count " << count << ", offset " << offset;
      }
    }
  }
}

// Whole frames of every converter from a random Frame, row by row.
TEST_F(FastPixels, ConvertersMatchTheModelOverAWholeFrame) {
  fill_random(Frame, pixel_count, random);
  std::vector<uint8_t> out(4 * pixel_count);
  for (const Format& format : formats) {
    const uint32_t pitch = frame_width * format.bytes_per_pixel;
    for (int32_t y = 0; y < frame_height; ++y)
      format.converter(Frame + y * frame_width, out.data() + y * pitch, frame_width);
    for (int32_t i = 0; i < pixel_count; ++i) {
      const uint32_t value = format.pixel(Frame[i]);
      // Starts at zero because the copy fills only the low two or three bytes of the narrower
      // formats.
      uint32_t stored = 0;
      std::memcpy(&stored, out.data() + static_cast<size_t>(i) * format.bytes_per_pixel,
                  format.bytes_per_pixel);
      // Four bytes are a case of their own, since shifting a 32-bit value by 32 is undefined; two
      // bytes give 0xFFFF and three 0xFFFFFF.
      const uint32_t mask =
          format.bytes_per_pixel == 4 ? ~0u : (1u << (8 * format.bytes_per_pixel)) - 1;
      ASSERT_EQ(stored, value & mask) << format.name << ", pixel " << i;
    }
  }
}

// Every stored row, at every level the driver uses and past it.
TEST_F(FastPixels, PictureRowCopiesMatchTheModelAtEveryLevel) {
  std::vector<uint8_t> picture(title_picture_size);
  for (uint8_t& b : picture) b = static_cast<uint8_t>(random());
  std::vector<int32_t> levels;
  // Past 255 a level no longer changes any byte, so 256 to 260 and the larger ones must give the
  // plain picture.
  for (int32_t level = 0; level <= 260; ++level) levels.push_back(level);
  levels.insert(levels.end(), {300, 512, 1000, 0x7FFFFFFF});
  for (int32_t level : levels) {
    fill_random(Frame, pixel_count, random);
    std::copy(Frame, Frame + pixel_count, model_frame.begin());
    // The largest level limits nothing in the model either, so the same formula serves for
    // copy_picture_row.
    const bool clamped = level != 0x7FFFFFFF;  // the last round copies plainly
    for (int32_t s = 0; s < frame_height; ++s) {
      if (clamped)
        copy_picture_row_clamped(picture.data(), s, level);
      else
        copy_picture_row(picture.data(), s);
      for (int32_t x = 0; x < frame_width; ++x) {
        // Rows are stored bottom up: stored row 0 lands on the frame's last row.
        uint32_t& pixel = model_frame[(frame_height - 1 - s) * frame_width + x];
        uint32_t colour = 0;
        for (int32_t c = 0; c < 3; ++c) {
          // Pixels start at byte 18, three bytes each: row 0, x = 2, c = 1 reads byte 18 + 6 + 1 =
          // 25.
          const uint32_t byte = picture[18 + 3 * (frame_width * s + x) + c];
          // Each byte is limited by itself, so at level 100 the bytes 200, 100 and 30 become 100,
          // 100 and 30; the first one goes into the lowest bits.
          colour |= std::min<uint32_t>(byte, static_cast<uint32_t>(level)) << (8 * c);
        }
        // The copy must keep the top byte that Frame held before.
        pixel = (pixel & 0xFF000000u) | colour;
      }
    }
    SCOPED_TRACE(::testing::Message() << "level " << level);
    expect_frame_is_model("row copies");
    if (HasFailure()) return;
  }
}

}  // namespace
