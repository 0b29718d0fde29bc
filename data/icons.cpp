#include "data/icons.h"

#include <algorithm>

#include "display/icon.h"

namespace {

uint32_t art_pixel(int32_t x, int32_t y) {
  char digit = icon_rows[y][x];
  int index = digit <= '9' ? digit - '0' : digit - 'a' + 10;
  return icon_palette[index];
}

// Length shared by [a0, a1) and [b0, b1).
int64_t overlap(int64_t a0, int64_t a1, int64_t b0, int64_t b1) {
  return std::max<int64_t>(0, std::min(a1, b1) - std::max(a0, b0));
}

}  // namespace

std::vector<uint32_t> draw_icon(int32_t size) {
  // In units of 1/size of an art pixel, icon pixel i spans [32 i, 32 i + 32)
  // and art pixel j spans [size j, size j + size): whole numbers throughout.
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
  const int64_t area = int64_t{icon_size} * icon_size;
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < size; ++x) {
      // Colours weighted by alpha too, so that transparent squares lend no colour.
      int64_t alpha = 0, red = 0, green = 0, blue = 0;
      for (int32_t ay = y * icon_size / size; ay < icon_size && ay * size < (y + 1) * icon_size;
           ++ay)
        for (int32_t ax = x * icon_size / size; ax < icon_size && ax * size < (x + 1) * icon_size;
             ++ax) {
          int64_t weight = overlap(int64_t{x} * icon_size, int64_t{x + 1} * icon_size,
                                   int64_t{ax} * size, int64_t{ax + 1} * size) *
                           overlap(int64_t{y} * icon_size, int64_t{y + 1} * icon_size,
                                   int64_t{ay} * size, int64_t{ay + 1} * size);
          uint32_t p = art_pixel(ax, ay);
          int64_t a = weight * (p >> 24);
          alpha += a;
          red += a * ((p >> 16) & 0xFF);
          green += a * ((p >> 8) & 0xFF);
          blue += a * (p & 0xFF);
        }
      uint32_t pixel = 0;
      if (alpha > 0) {
        auto channel = [&](int64_t sum) {
          return static_cast<uint32_t>((sum + alpha / 2) / alpha);
        };
        uint32_t a = static_cast<uint32_t>((alpha + area / 2) / area);
        pixel = (a << 24) | (channel(red) << 16) | (channel(green) << 8) | channel(blue);
      }
      pixels[static_cast<size_t>(y) * size + x] = pixel;
    }
  return pixels;
}

std::vector<uint32_t> draw_maskable_icon(int32_t size) {
  const int32_t art = size / 2, at = (size - art) / 2;
  const std::vector<uint32_t> middle = draw_icon(art);
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size, 0xFF000000u);
  for (int32_t y = 0; y < art; ++y)
    for (int32_t x = 0; x < art; ++x) {
      // Over black, each channel keeps its share of the pixel's alpha.
      const uint32_t p = middle[static_cast<size_t>(y) * art + x];
      const uint32_t a = p >> 24;
      auto over = [&](int shift) { return ((((p >> shift) & 0xFF) * a + 127) / 255) << shift; };
      pixels[static_cast<size_t>(y + at) * size + x + at] = 0xFF000000u | over(16) | over(8) | over(0);
    }
  return pixels;
}
