// The nearest-neighbour scaling against a plain model: every target pixel is
// the source pixel under its centre, in every pixel size, at whole and
// broken factors, and a part of the target gets exactly the part of the
// whole picture and nothing outside it.
#include "display/nearest_scale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Picture {
  int32_t width, height, bytes;
  std::vector<uint8_t> pixels;
  Picture(int32_t w, int32_t h, int32_t b, uint8_t fill)
      : width(w), height(h), bytes(b), pixels(static_cast<size_t>(w * h * b + 7), fill) {}
  int32_t pitch() const { return width * bytes + 7; }  // rows with padding after them
  uint8_t* at(int32_t x, int32_t y) { return pixels.data() + y * pitch() + x * bytes; }
  PixelArea area() { return PixelArea{pixels.data(), width, height, pitch()}; }
};

Picture numbered(int32_t w, int32_t h, int32_t bytes) {
  Picture p(w, h, bytes, 0);
  p.pixels.resize(static_cast<size_t>(p.pitch() * h));
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      for (int32_t b = 0; b < bytes; ++b) p.at(x, y)[b] = static_cast<uint8_t>(x * 7 + y * 13 + b);
  return p;
}

struct Case {
  int32_t from_w, from_h, to_w, to_h, bytes;
  AreaPart part;
};

const Case cases[] = {
    {64, 48, 64, 48, 4, {0, 0, 64, 48}},        // the same size: rows copied whole
    {64, 48, 144, 108, 4, {0, 0, 144, 108}},    // 2.25 times, as 640 x 480 on 1920 x 1080
    {64, 48, 128, 96, 2, {0, 0, 128, 96}},      // twice, 16-bit pixels
    {64, 48, 97, 75, 3, {0, 0, 97, 75}},        // a broken factor, 24-bit pixels
    {64, 48, 257, 200, 4, {30, 17, 150, 100}},  // a window partly off the screen
    {64, 48, 64, 48, 2, {5, 6, 20, 30}},
};

TEST(NearestScale, EveryPixelTakesTheSourcePixelUnderItsCentre) {
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from_w << "x" << c.from_h << " to " << c.to_w << "x"
                                    << c.to_h << " at " << c.bytes << " bytes");
    Picture from = numbered(c.from_w, c.from_h, c.bytes);
    Picture to(c.to_w, c.to_h, c.bytes, 0xEE);
    to.pixels.resize(static_cast<size_t>(to.pitch() * c.to_h), 0xEE);
    scale_nearest(from.area(), to.area(), c.part, c.bytes);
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

}  // namespace
