// The row converters and the selector, checked against their tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "picture/row_converters.h"

namespace {

// Checks eight functions that turn rows of 32-bit pixels into 32-, 24- or 16-bit layouts, and the
// selector that picks one from a bit count and three colour masks. The table of converters drives
// the tests that treat all formats alike, while the tabled pixels name a converter and find its
// entry again through its function pointer. Output buffers are prefilled with a marker byte and
// mostly made longer than the row, so a write past the end shows up as a changed marker.
struct Converter {
  const char* name;
  RowConverter convert;
  int bytes;  // destination bytes per pixel
};

// The byte counts here set where each test expects a row to end, so a wrong one shifts both the
// pixel comparison and the overrun check. A converter used in the pixel cases must be listed, or
// its lookup throws.
const Converter converters[] = {
    {"xrgb32", convert_row_xrgb32, 4}, {"xbgr32", convert_row_xbgr32, 4},
    {"rgb24", convert_row_rgb24, 3},   {"bgr24", convert_row_bgr24, 3},
    {"rgb565", convert_row_rgb565, 2}, {"bgr565", convert_row_bgr565, 2},
    {"rgb555", convert_row_rgb555, 2}, {"bgr555", convert_row_bgr555, 2},
};

// Differs from the 0x00 that black pixels convert to, so a skipped byte can be told from a written
// one in the tests that use black.
constexpr uint8_t untouched = 0xCC;

// Converts a row of the same source pixel (long enough for any grouping of
// pixels inside a converter); the bytes written for one pixel, in memory
// order, after checking that every pixel of the row got the same.
std::vector<uint8_t> convert_one(const Converter& converter, uint32_t pixel) {
  // Eleven is not a multiple of 2, 4 or 8, so a converter working in such groups also has to
  // handle a remainder.
  constexpr uint32_t count = 11;
  std::vector<uint32_t> row(count, pixel);
  // Sized for the widest format plus 8 spare bytes: of 52 bytes, a 4-byte converter fills 44 and a
  // 2-byte one only 22, leaving the rest as guard.
  std::vector<uint8_t> out(count * 4 + 8, untouched);
  converter.convert(row.data(), out.data(), count);
  const size_t bytes = converter.bytes;
  for (size_t i = 1; i < count; ++i)
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + bytes, out.begin() + i * bytes))
        << converter.name << " pixel " << i << " differs from pixel 0";
  for (size_t i = count * bytes; i < out.size(); ++i)
    EXPECT_EQ(out[i], untouched) << converter.name;
  // Pixel 0 can stand for the whole row, since the loop above reports any pixel that differs from
  // it.
  return std::vector<uint8_t>(out.begin(), out.begin() + bytes);
}

struct PixelCase {
  RowConverter convert;
  uint32_t source;
  std::vector<uint8_t> bytes;  // destination in memory order (16/32-bit words little-endian)
};

// Identifies the entry by function address, which gives the pixel tests the byte width and a name
// for failure messages. The reference stays valid because the table is static.
const Converter& named(RowConverter convert) {
  for (const Converter& converter : converters)
    if (converter.convert == convert) return converter;
  throw std::logic_error("unknown converter");
}

TEST(RowConverters, PixelsAsTabled) {
  // A worked 16-bit case: 0x00080408 in rgb565 keeps red 8 >> 3 = 1, green 4 >> 2 = 1 and blue 8
  // >> 3 = 1. That makes 0x0800 + 0x0020 + 0x0001 = 0x0821, stored low byte first as 21 08.
  const PixelCase cases[] = {
      // White.
      {convert_row_xrgb32, 0x00FFFFFF, {0xFF, 0xFF, 0xFF, 0x00}},
      {convert_row_xbgr32, 0x00FFFFFF, {0xFF, 0xFF, 0xFF, 0x00}},
      {convert_row_rgb24, 0x00FFFFFF, {0xFF, 0xFF, 0xFF}},
      {convert_row_bgr24, 0x00FFFFFF, {0xFF, 0xFF, 0xFF}},
      {convert_row_rgb565, 0x00FFFFFF, {0xFF, 0xFF}},
      {convert_row_bgr565, 0x00FFFFFF, {0xFF, 0xFF}},
      {convert_row_rgb555, 0x00FFFFFF, {0xFF, 0x7F}},
      {convert_row_bgr555, 0x00FFFFFF, {0xFF, 0x7F}},
      // Pure red.
      {convert_row_xrgb32, 0x00FF0000, {0x00, 0x00, 0xFF, 0x00}},
      {convert_row_xbgr32, 0x00FF0000, {0xFF, 0x00, 0x00, 0x00}},
      {convert_row_rgb24, 0x00FF0000, {0x00, 0x00, 0xFF}},
      {convert_row_bgr24, 0x00FF0000, {0xFF, 0x00, 0x00}},
      {convert_row_rgb565, 0x00FF0000, {0x00, 0xF8}},
      {convert_row_bgr565, 0x00FF0000, {0x1F, 0x00}},
      {convert_row_rgb555, 0x00FF0000, {0x00, 0x7C}},
      {convert_row_bgr555, 0x00FF0000, {0x1F, 0x00}},
      // Pure blue.
      {convert_row_xbgr32, 0x000000FF, {0x00, 0x00, 0xFF, 0x00}},
      {convert_row_rgb24, 0x000000FF, {0xFF, 0x00, 0x00}},
      {convert_row_bgr24, 0x000000FF, {0x00, 0x00, 0xFF}},
      {convert_row_rgb565, 0x000000FF, {0x1F, 0x00}},
      {convert_row_bgr565, 0x000000FF, {0x00, 0xF8}},
      {convert_row_rgb555, 0x000000FF, {0x1F, 0x00}},
      {convert_row_bgr555, 0x000000FF, {0x00, 0x7C}},
      // Pure green keeps its 6 or 5 top bits in place.
      {convert_row_rgb565, 0x0000FF00, {0xE0, 0x07}},
      {convert_row_bgr565, 0x0000FF00, {0xE0, 0x07}},
      {convert_row_rgb555, 0x0000FF00, {0xE0, 0x03}},
      {convert_row_bgr555, 0x0000FF00, {0xE0, 0x03}},
      // Values below the kept bits vanish in 16 bits.
      {convert_row_rgb565, 0x00070307, {0x00, 0x00}},
      {convert_row_bgr565, 0x00070307, {0x00, 0x00}},
      {convert_row_rgb555, 0x00070707, {0x00, 0x00}},
      {convert_row_bgr555, 0x00070707, {0x00, 0x00}},
      // Only the top bits count: one above the vanishing values.
      {convert_row_rgb565, 0x00080408, {0x21, 0x08}},
      {convert_row_bgr555, 0x00080808, {0x21, 0x04}},
      // The fourth byte: kept by xrgb32, dropped everywhere else.
      {convert_row_xrgb32, 0xAB123456, {0x56, 0x34, 0x12, 0xAB}},
      {convert_row_xbgr32, 0xAB123456, {0x12, 0x34, 0x56, 0x00}},
      {convert_row_rgb24, 0xAB123456, {0x56, 0x34, 0x12}},
      {convert_row_bgr24, 0xAB123456, {0x12, 0x34, 0x56}},
      {convert_row_rgb565, 0xFF000000, {0x00, 0x00}},
      {convert_row_rgb555, 0xFF000000, {0x00, 0x00}},
  };
  for (const PixelCase& c : cases) {
    const Converter& converter = named(c.convert);
    EXPECT_EQ(convert_one(converter, c.source), c.bytes)
        << converter.name << " of " << std::hex << c.source;
  }
}

TEST(RowConverters, CountZeroWritesNothing) {
  for (const Converter& converter : converters) {
    // Four real pixels and 16 output bytes give room for a whole group of four, so a converter
    // that ignored the zero count for one group would change the markers rather than leave the
    // arrays.
    uint32_t source[4] = {0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF, 0x00FFFFFF};
    std::array<uint8_t, 16> out;
    out.fill(untouched);
    converter.convert(source, out.data(), 0);
    for (uint8_t byte : out) EXPECT_EQ(byte, untouched) << converter.name;
  }
}

TEST(RowConverters, TwentyFourBitRowFillsExactly1920Bytes) {
  // Black gives zero bytes in both 24-bit orders, so the expected output is 640 * 3 = 1920 zeros
  // followed by 640 markers.
  std::vector<uint32_t> row(640, 0x00000000);
  for (RowConverter convert : {convert_row_rgb24, convert_row_bgr24}) {
    std::vector<uint8_t> out(2560, untouched);  // a pitch wider than the row
    convert(row.data(), out.data(), 640);
    for (size_t i = 0; i < out.size(); ++i)
      ASSERT_EQ(out[i], i < 1920 ? 0 : untouched) << named(convert).name << " byte " << i;
  }
}

// Every length, so that a converter working several pixels at a time is
// also checked on its last, partial group.
TEST(RowConverters, OneWhitePixelStaysInPlace) {
  // Short rows try the white pixel at every position; the 640-pixel row steps by 53, giving
  // positions 0, 53 and so on up to 636, which keeps the run short.
  for (const Converter& converter : converters)
    for (uint32_t count : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 15u, 17u, 640u})
      for (uint32_t position = 0; position<count; position += count> 20 ? 53 : 1) {
        std::vector<uint32_t> row(count, 0);
        row[position] = 0x00FFFFFF;
        std::vector<uint8_t> out(count * 4 + 16, untouched);
        converter.convert(row.data(), out.data(), count);
        for (uint32_t i = 0; i < count; ++i) {
          // One nonzero byte is enough, because white does not fill every byte: xrgb32 leaves the
          // fourth at zero. A black pixel that was never written still holds the marker and counts
          // as lit, so skipped pixels fail too.
          bool lit = false;
          for (int b = 0; b < converter.bytes; ++b) lit = lit || out[i * converter.bytes + b] != 0;
          ASSERT_EQ(lit, i == position) << converter.name << " count " << count << ", white at "
                                        << position << ", pixel " << i;
        }
        for (size_t i = count * converter.bytes; i < out.size(); ++i)
          ASSERT_EQ(out[i], untouched)
              << converter.name << " count " << count << " wrote past the row";
      }
}

// One selector query and its answer, where nullptr means that no converter fits.
struct Key {
  uint32_t bits, red, green, blue;
  RowConverter expected;
};

TEST(RowConverters, SelectorTable) {
  // The failing keys are near misses: 555 red and blue with a 565 green, valid masks under another
  // bit count, or green and blue swapped. They hold the selector to matching the bit count and all
  // three masks together.
  const Key keys[] = {
      {32, 0x00FF0000, 0x0000FF00, 0x000000FF, convert_row_xrgb32},
      {32, 0x000000FF, 0x0000FF00, 0x00FF0000, convert_row_xbgr32},
      {24, 0x00FF0000, 0x0000FF00, 0x000000FF, convert_row_rgb24},
      {24, 0x000000FF, 0x0000FF00, 0x00FF0000, convert_row_bgr24},
      {16, 0xF800, 0x07E0, 0x001F, convert_row_rgb565},
      {16, 0x001F, 0x07E0, 0xF800, convert_row_bgr565},
      {16, 0x7C00, 0x03E0, 0x001F, convert_row_rgb555},
      {16, 0x001F, 0x03E0, 0x7C00, convert_row_bgr555},
      // Keys that match no row.
      {16, 0x7C00, 0x07E0, 0x001F, nullptr},
      {32, 0xFF000000, 0x00FF0000, 0x0000FF00, nullptr},
      {24, 0xF800, 0x07E0, 0x001F, nullptr},
      {32, 0xF800, 0x07E0, 0x001F, nullptr},
      {16, 0x00FF0000, 0x0000FF00, 0x000000FF, nullptr},
      {15, 0x7C00, 0x03E0, 0x001F, nullptr},
      {8, 0x00FF0000, 0x0000FF00, 0x000000FF, nullptr},
      {8, 0xE0, 0x1C, 0x03, nullptr},
      {8, 0, 0, 0, nullptr},
      {0, 0, 0, 0, nullptr},
      {32, 0x00FF0000, 0x000000FF, 0x0000FF00, nullptr},
      {32, 0x3FF00000, 0x000FFC00, 0x000003FF, nullptr},
  };
  for (const Key& key : keys)
    EXPECT_EQ(select_row_converter(key.bits, key.red, key.green, key.blue), key.expected)
        << key.bits << " bits, masks " << std::hex << key.red << " " << key.green << " "
        << key.blue;
}

}  // namespace
