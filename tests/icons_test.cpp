// The maskable icon against the plain one it is made of: every pixel.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/icons.h"

namespace {

uint32_t over_black(uint32_t p) {
  const uint32_t a = p >> 24;
  uint32_t out = 0xFF000000u;
  for (int shift : {16, 8, 0}) out |= ((((p >> shift) & 0xFF) * a + 127) / 255) << shift;
  return out;
}

TEST(Icons, MaskableIsThePlainIconAtHalfTheSizeOverBlackInTheMiddle) {
  for (int32_t size : {64, 192, 512}) {
    SCOPED_TRACE(size);
    const std::vector<uint32_t> maskable = draw_maskable_icon(size);
    const std::vector<uint32_t> plain = draw_icon(size / 2);
    ASSERT_EQ(maskable.size(), static_cast<size_t>(size) * size);
    const int32_t lo = size / 4, hi = lo + size / 2;
    int32_t wrong = 0;
    for (int32_t y = 0; y < size; ++y)
      for (int32_t x = 0; x < size; ++x) {
        const bool inside = x >= lo && x < hi && y >= lo && y < hi;
        const uint32_t want =
            inside ? over_black(plain[static_cast<size_t>(y - lo) * (size / 2) + x - lo])
                   : 0xFF000000u;
        wrong += maskable[static_cast<size_t>(y) * size + x] != want;
      }
    EXPECT_EQ(wrong, 0);
    // The art's middle is not black: the art is there.
    EXPECT_NE(maskable[static_cast<size_t>(size / 2) * size + size / 2], 0xFF000000u);
  }
}

}  // namespace
