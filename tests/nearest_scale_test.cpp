// The nearest-neighbour scaling against a plain model: every target pixel is
// the source pixel under its centre, converted, in every pixel size, at whole
// and broken factors, and a part of the target gets exactly the part of the
// whole picture and nothing outside it.
#include "picture/nearest_scale.h"
#include "tests/support/frame_changes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

namespace {

struct Picture {
  int32_t width, height, bytes;
  std::vector<uint8_t> pixels;
  Picture(int32_t w, int32_t h, int32_t b, uint8_t fill)
      : width(w), height(h), bytes(b), pixels(static_cast<size_t>((w * b + 7) * h), fill) {}
  int32_t pitch() const { return width * bytes + 7; }  // rows with padding after them
  uint8_t* at(int32_t x, int32_t y) { return pixels.data() + y * pitch() + x * bytes; }
  PixelArea area() { return PixelArea{pixels.data(), width, height, pitch()}; }
};

// A frame of distinct pixels and the same frame converted whole: what each
// target pixel must equal.
std::vector<uint32_t> numbered_frame(int32_t w, int32_t h) {
  std::vector<uint32_t> frame(static_cast<size_t>(w * h));
  for (int32_t i = 0; i < w * h; ++i) frame[static_cast<size_t>(i)] = 0x9E3779B9u * (i + 1);
  return frame;
}

struct Case {
  int32_t from_w, from_h, to_w, to_h;
  RowConverter converter;
  int32_t bytes;
  AreaPart part;
};

const Case cases[] = {
    {64, 48, 64, 48, convert_row_xrgb32, 4, {0, 0, 64, 48}},       // the same size: rows whole
    {64, 48, 144, 108, convert_row_xrgb32, 4, {0, 0, 144, 108}},   // 2.25 times, as on 1920 x 1080
    {64, 48, 144, 108, convert_row_xbgr32, 4, {0, 0, 144, 108}},   // converted while scaled
    {64, 48, 128, 96, convert_row_rgb565, 2, {0, 0, 128, 96}},     // twice, 16-bit pixels
    {64, 48, 97, 75, convert_row_bgr24, 3, {0, 0, 97, 75}},        // a broken factor, 24-bit pixels
    {64, 48, 257, 200, convert_row_xrgb32, 4, {30, 17, 150, 100}}, // a window partly off the screen
    {64, 48, 257, 200, convert_row_rgb555, 2, {30, 17, 150, 100}},
    {64, 48, 64, 48, convert_row_rgb565, 2, {5, 6, 20, 30}},
    {64, 48, 400, 300, convert_row_xrgb32, 4, {0, 0, 400, 300}},   // runs longer than five
    {64, 48, 320, 240, convert_row_rgb24, 3, {0, 0, 320, 240}},    // runs of exactly five
    {64, 48, 40, 30, convert_row_xrgb32, 4, {0, 0, 40, 30}},       // smaller: pixels left out
    {64, 48, 192, 144, convert_row_xbgr32, 4, {1, 0, 190, 144}},   // a part starting mid-run
    {70, 48, 157, 108, convert_row_xrgb32, 4, {0, 0, 157, 108}},  // rows not in whole blocks
};

TEST(NearestScale, EveryPixelTakesTheConvertedSourcePixelUnderItsCentre) {
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from_w << "x" << c.from_h << " to " << c.to_w << "x"
                                    << c.to_h << " at " << c.bytes << " bytes");
    const std::vector<uint32_t> frame = numbered_frame(c.from_w, c.from_h);
    Picture from(c.from_w, c.from_h, c.bytes, 0);
    convert_frame(c.converter, frame.data(), c.from_w, c.from_h, from.pixels.data(), from.pitch());
    Picture to(c.to_w, c.to_h, c.bytes, 0xEE);
    to.pixels.resize(static_cast<size_t>(to.pitch() * c.to_h), 0xEE);
    scale_frame(frame.data(), c.from_w, c.from_h, c.converter, c.bytes, to.area(), c.part,
                nullptr);
    for (int32_t y = 0; y < c.to_h; ++y)
      for (int32_t x = 0; x < c.to_w; ++x) {
        const bool inside = x >= c.part.x && x < c.part.x + c.part.width && y >= c.part.y &&
                            y < c.part.y + c.part.height;
        const int32_t sx = static_cast<int32_t>((2 * int64_t{x} + 1) * c.from_w / (2 * c.to_w));
        const int32_t sy = static_cast<int32_t>((2 * int64_t{y} + 1) * c.from_h / (2 * c.to_h));
        for (int32_t b = 0; b < c.bytes; ++b)
          ASSERT_EQ(to.at(x, y)[b], inside ? from.at(sx, sy)[b] : 0xEE) << x << "," << y;
      }
    // Nothing written in the padding after the rows.
    for (int32_t y = 0; y < c.to_h; ++y)
      for (int32_t i = c.to_w * c.bytes; i < to.pitch(); ++i)
        ASSERT_EQ(to.pixels[static_cast<size_t>(y * to.pitch() + i)], 0xEE);
  }
}

// Told where the frame changed, only those columns of those rows are
// written, the target ending as a whole scaling leaves it, in every format
// and in a part of the target; the bands of rows written are said.
TEST(NearestScale, OnlyChangedRowsAreWrittenAgain) {
  const int32_t w = 64, h = 48;
  std::vector<uint32_t> frame = numbered_frame(w, h);
  std::vector<uint32_t> shown(frame.size(), 0);
  Picture to(144, 108, 4, 0xEE);
  const AreaPart whole{0, 0, 144, 108};
  const auto same_part = [](const AreaPart& a, const AreaPart& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  };
  WrittenBands written = scale_frame(frame.data(), w, h, convert_row_xrgb32, 4, to.area(), whole,
                                     changes_since(shown, frame, w, h));
  ASSERT_EQ(written.count, 1);
  EXPECT_TRUE(same_part(written.bands[0], whole));
  written = scale_frame(frame.data(), w, h, convert_row_xrgb32, 4, to.area(), whole,
                        changes_since(shown, frame, w, h));
  EXPECT_EQ(written.count, 0);
  // Source rows 10 and 20 change: target rows 22-24 in source column 3's
  // target columns and, a band of its own, in column 40's, and rows 45-46
  // in source column 63's.
  frame[10 * w + 3] ^= 1;
  frame[10 * w + 40] ^= 1;
  frame[20 * w + 63] ^= 1;
  const std::vector<uint8_t> before = to.pixels;
  written = scale_frame(frame.data(), w, h, convert_row_xrgb32, 4, to.area(), whole,
                        changes_since(shown, frame, w, h));
  ASSERT_EQ(written.count, 3);
  EXPECT_TRUE(same_part(written.bands[0], AreaPart{7, 22, 2, 3}));
  EXPECT_TRUE(same_part(written.bands[1], AreaPart{90, 22, 2, 3}));
  EXPECT_TRUE(same_part(written.bands[2], AreaPart{142, 45, 2, 2}));
  Picture model(144, 108, 4, 0xEE);
  scale_frame(frame.data(), w, h, convert_row_xrgb32, 4, model.area(), whole, nullptr);
  EXPECT_EQ(to.pixels, model.pixels);
  EXPECT_NE(to.pixels, before);
  // Rows one below the other join one band while it stays mostly written: a
  // one-pixel row under a whole one starts a band of its own.
  {
    std::vector<uint32_t> tall = numbered_frame(16, 80), tall_shown = tall;
    Picture tall_to(16, 80, 4, 0xEE);
    const AreaPart tall_whole{0, 0, 16, 80};
    scale_frame(tall.data(), 16, 80, convert_row_xrgb32, 4, tall_to.area(), tall_whole, nullptr);
    for (int32_t x = 0; x < 16; ++x) tall[static_cast<size_t>(10 * 16 + x)] ^= 1;
    for (int32_t x = 0; x < 16; ++x) tall[static_cast<size_t>(11 * 16 + x)] ^= 1;
    tall[static_cast<size_t>(12 * 16 + 5)] ^= 1;
    written = scale_frame(tall.data(), 16, 80, convert_row_xrgb32, 4, tall_to.area(), tall_whole,
                          changes_since(tall_shown, tall, 16, 80));
    ASSERT_EQ(written.count, 2);
    EXPECT_TRUE(same_part(written.bands[0], AreaPart{0, 10, 16, 2}));
    EXPECT_TRUE(same_part(written.bands[1], AreaPart{5, 12, 1, 1}));
  }
  // Pixels apart everywhere: past the most bands, each piece joins the band
  // it widens least, and every pixel written lies in a band.
  {
    const int32_t tw = 64, th = 160;
    std::vector<uint32_t> sparse = numbered_frame(tw, th), sparse_shown = sparse;
    Picture sparse_to(tw, th, 4, 0xEE);
    const AreaPart sparse_whole{0, 0, tw, th};
    scale_frame(sparse.data(), tw, th, convert_row_xrgb32, 4, sparse_to.area(), sparse_whole,
                nullptr);
    std::vector<std::pair<int32_t, int32_t>> changed;
    for (int32_t r = 0; r < th / 2; ++r)
      for (int32_t x = r % 5; x < tw; x += 16) {
        sparse[static_cast<size_t>(2 * r * tw + x)] ^= 1;
        changed.emplace_back(x, 2 * r);
      }
    written = scale_frame(sparse.data(), tw, th, convert_row_xrgb32, 4, sparse_to.area(),
                          sparse_whole, changes_since(sparse_shown, sparse, tw, th));
    ASSERT_EQ(written.count, WrittenBands::most);
    for (const auto& [x, y] : changed) {
      bool inside = false;
      for (int32_t k = 0; k < written.count; ++k) {
        const AreaPart& b = written.bands[k];
        inside = inside || (b.x <= x && x < b.x + b.width && b.y <= y && y < b.y + b.height);
      }
      ASSERT_TRUE(inside) << x << ", " << y;
    }
    Picture sparse_model(tw, th, 4, 0xEE);
    scale_frame(sparse.data(), tw, th, convert_row_xrgb32, 4, sparse_model.area(), sparse_whole,
                nullptr);
    EXPECT_EQ(sparse_to.pixels, sparse_model.pixels);
  }
  // Every case of the table, a few scattered pixels changing each time.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from_w << "x" << c.from_h << " to " << c.to_w << "x"
                                    << c.to_h << " at " << c.bytes << " bytes");
    std::vector<uint32_t> changing = numbered_frame(c.from_w, c.from_h);
    std::vector<uint32_t> last(changing.size(), 0);
    Picture target(c.to_w, c.to_h, c.bytes, 0xEE);
    for (int32_t round = 0; round < 20; ++round) {
      for (int32_t k = 0; k < round % 4; ++k)
        changing[static_cast<size_t>((round * 7919 + k * 104729) % (c.from_w * c.from_h))] += 1;
      scale_frame(changing.data(), c.from_w, c.from_h, c.converter, c.bytes, target.area(), c.part,
                  changes_since(last, changing, c.from_w, c.from_h));
      Picture whole_model(c.to_w, c.to_h, c.bytes, 0xEE);
      scale_frame(changing.data(), c.from_w, c.from_h, c.converter, c.bytes, whole_model.area(),
                  c.part, nullptr);
      ASSERT_EQ(target.pixels, whole_model.pixels) << "round " << round;
    }
  }
}

// The whole-number upscale that the capture's video writes with: at every
// factor the 32-bit form is scale_frame's nearest neighbour, and the plane
// form read every `step` pixels takes the source pixel under each result's
// top left corner; the stride's padding and the rows after are left alone.
TEST(NearestScale, WholeUpscaleIsNearestNeighbourAtEveryFactorAndStep) {
  constexpr int32_t w = 10, h = 6;
  const std::vector<uint32_t> frame = numbered_frame(w, h);
  for (int32_t factor = 1; factor <= 6; ++factor) {
    SCOPED_TRACE(testing::Message() << "factor " << factor);
    const int32_t stride = w * factor + 3;
    std::vector<uint32_t> picture(static_cast<size_t>(stride * (h * factor + 1)), 0xEEEEEEEEu);
    std::vector<uint32_t> model = picture;
    upscale_whole(frame.data(), w, h, factor, picture.data(), stride);
    scale_frame(frame.data(), w, h, convert_row_xrgb32, 4,
                PixelArea{reinterpret_cast<uint8_t*>(model.data()), w * factor, h * factor,
                          stride * 4},
                AreaPart{0, 0, w * factor, h * factor}, nullptr);
    ASSERT_EQ(picture, model);
    for (int32_t step : {1, 2}) {
      SCOPED_TRACE(testing::Message() << "step " << step);
      std::vector<uint8_t> plane(frame.size());
      for (size_t i = 0; i < frame.size(); ++i) plane[i] = static_cast<uint8_t>(frame[i] >> 7);
      const int32_t columns = w * factor / step, rows = (h * factor + step - 1) / step;
      const int32_t pitch = columns + 5;
      std::vector<uint8_t> out(static_cast<size_t>(pitch * (rows + 1)), 0xEE);
      upscale_whole(plane.data(), w, h, factor, step, out.data(), pitch);
      for (int32_t y = 0; y <= rows; ++y)
        for (int32_t x = 0; x < pitch; ++x) {
          const uint8_t want = y < rows && x < columns
                                   ? plane[static_cast<size_t>(y * step / factor * w +
                                                               x * step / factor)]
                                   : 0xEE;
          ASSERT_EQ(out[static_cast<size_t>(y * pitch + x)], want) << x << "," << y;
        }
    }
  }
}

}  // namespace
