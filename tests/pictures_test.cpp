// Decoding the colour-mapped pictures and copying the true-colour rows.
#include <gtest/gtest.h>

#include <cstring>

#include "assets/data_pack.h"
#include "assets/images.h"
#include "tests/support/fixture.h"

namespace {

// Distinct index per (x, y) within a byte, different for each row.
uint8_t row_index(int32_t x, int32_t y) { return static_cast<uint8_t>(y * 3 + x); }

// Entry i holds i, i * 5 modulo 256 and 255 - i; entry 60 is 0x3C2CC3. The outer two bytes never
// match, since i = 255 - i has no whole solution, so an exchange of red and blue shows in every
// entry.
std::vector<uint32_t> numbered_map() {
  std::vector<uint32_t> map(256);
  for (uint32_t i = 0; i < 256; ++i) map[i] = (i << 16) | (((i * 5) & 0xFF) << 8) | (255 - i);
  return map;
}

class Pictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The blocks are shared by all tests in the program, so they are allocated only if nothing has
    // done so yet.
    if (BackgroundImage == nullptr) allocate_blocks();
  }
};

TEST_F(Pictures, BackgroundKeepsTheMapColoursAndComesOutUpright) {
  std::vector<uint8_t> block =
      make_indexed_block(640, 480, background_image_size, numbered_map(), row_index);
  std::memcpy(BackgroundImage, block.data(), block.size());
  decode_indexed_images();
  for (int32_t y : {0, 1, 240, 479})
    for (int32_t x : {0, 5, 639}) {
      // The index wraps at 256: x = 639, y = 1 gives 642, which is 130. Column 0 has index 0 in
      // row 0 but 157 in row 479, so an upside-down picture fails.
      uint32_t i = row_index(x, y);
      // Map entry (blue b, green g, red r) gives pixel bytes b, g, r, 0.
      EXPECT_EQ(Background[y * 640 + x], numbered_map()[i]) << x << "," << y;
    }
}

TEST_F(Pictures, TextureExchangesRedAndBlueAndComesOutUpright) {
  std::vector<uint8_t> block =
      make_indexed_block(256, 256, texture_image_size, numbered_map(), row_index);
  std::memcpy(TextureImage, block.data(), block.size());
  decode_indexed_images();
  for (int32_t y : {0, 1, 128, 255})
    for (int32_t x : {0, 9, 255}) {
      uint32_t m = numbered_map()[row_index(x, y)];
      // Only the outer bytes change places: 0x3C2CC3 becomes 0xC32C3C.
      uint32_t swapped = ((m & 0xFF) << 16) | (m & 0xFF00) | ((m >> 16) & 0xFF);
      EXPECT_EQ(Texture[y * 256 + x], swapped) << x << "," << y;
    }
}

uint32_t picture_pixel(int32_t x, int32_t y) { return fixture_title_pixel(x, y); }

TEST_F(Pictures, RowCopiesLandOnTheirOwnScreenRowAndKeepTheFourthByte) {
  std::vector<uint8_t> block = make_true_colour_block(picture_pixel);
  std::memcpy(TitlePicture, block.data(), block.size());
  // The marked fourth byte shows whether a copy overwrites it. One fill serves all cases, as each
  // writes a different row.
  for (uint32_t& p : Frame) p = 0xA5000000;
  struct Case {
    int32_t stored_row;
    int32_t level;  // -1: plain copy
  };
  for (Case c : {Case{0, -1}, Case{479, -1}, Case{100, 2}, Case{200, 0}, Case{300, 254},
                 Case{301, 255}, Case{302, 512}}) {
    int32_t y = 479 - c.stored_row;
    if (c.level < 0)
      copy_picture_row(TitlePicture, c.stored_row);
    else
      copy_picture_row_clamped(TitlePicture, c.stored_row, c.level);
    for (int32_t x = 0; x < 640; ++x) {
      uint32_t p = picture_pixel(x, y);
      uint32_t want = 0xA5000000;
      for (int shift = 0; shift < 24; shift += 8) {
        uint32_t byte = (p >> shift) & 0xFF;
        // Each colour byte is limited on its own. Level 254 changes only bytes of 255, while 255
        // and 512 change nothing.
        if (c.level >= 0 && byte > static_cast<uint32_t>(c.level)) byte = c.level;
        want |= byte << shift;
      }
      ASSERT_EQ(Frame[y * 640 + x], want) << "stored row " << c.stored_row << " x " << x;
    }
  }
}

}  // namespace
