/*
 * Builds test data in memory from formulas and writes bytes to disk. fixture_pack makes each block
 * in turn, pads it with zeros and joins them without a directory, so order and sizes alone set the
 * offsets. The block builders take the pixel and index functions by pointer, and a test can call
 * the same pixel function for the colour it expects.
 */
#include "tests/support/fixture.h"

#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "assets/data_pack.h"

uint32_t fixture_title_pixel(int32_t x, int32_t y) {
  uint32_t red = static_cast<uint32_t>(y) & 0xFF;
  uint32_t green = (static_cast<uint32_t>(x) + 1 + red) & 0xFF;
  // At x = 255, y = 0 the sum wraps to 0 and equals red; flipping one bit makes green 128.
  if (green == red) green ^= 0x80;
  uint32_t blue = static_cast<uint32_t>(x * 7 + y) & 0xFF;
  return (red << 16) | (green << 8) | blue;
}

uint32_t fixture_closing_pixel(int32_t x, int32_t y) {
  uint32_t red = 255 - (static_cast<uint32_t>(y) & 0xFF);
  uint32_t green = (static_cast<uint32_t>(x) * 3 + 7) & 0xFF;
  if (green == red) green ^= 0x40;
  uint32_t blue = static_cast<uint32_t>(y >> 1) & 0xFF;
  return (red << 16) | (green << 8) | blue;
}

std::vector<uint8_t> make_true_colour_block(uint32_t (*pixel)(int32_t, int32_t)) {
  std::vector<uint8_t> block(closing_picture_size, 0);
  block[2] = 2;  // uncompressed true colour
  block[12] = 640 & 0xFF;
  block[13] = 640 >> 8;
  block[14] = 480 & 0xFF;
  block[15] = 480 >> 8;
  block[16] = 24;
  for (int32_t s = 0; s < 480; ++s)
    for (int32_t x = 0; x < 640; ++x) {
      // Byte 17 stays 0, which in TGA puts the origin at the bottom left, so stored row 0 is
      // screen row 479.
      uint32_t p = pixel(x, 479 - s);
      uint8_t* out = &block[18 + 3 * (640 * s + x)];
      out[0] = static_cast<uint8_t>(p);
      out[1] = static_cast<uint8_t>(p >> 8);
      out[2] = static_cast<uint8_t>(p >> 16);
    }
  // The 18 bytes are 17 characters and the literal's closing zero, which the TGA footer includes.
  std::memcpy(&block[block.size() - 18], "TRUEVISION-XFILE.", 18);
  return block;
}

std::vector<uint8_t> make_indexed_block(int32_t width, int32_t height, uint32_t block_size,
                                        const std::vector<uint32_t>& map,
                                        uint8_t (*index)(int32_t, int32_t)) {
  std::vector<uint8_t> block(block_size, 0);
  block[1] = 1;  // colour-mapped
  block[2] = 1;
  block[5] = 0;  // 256 entries of 24 bits
  block[6] = 1;
  block[7] = 24;
  block[12] = static_cast<uint8_t>(width);
  block[13] = static_cast<uint8_t>(width >> 8);
  block[14] = static_cast<uint8_t>(height);
  block[15] = static_cast<uint8_t>(height >> 8);
  block[16] = 8;
  // A shorter map leaves its remaining entries black; entries past 256 are ignored.
  for (size_t i = 0; i < map.size() && i < 256; ++i) {
    block[18 + 3 * i + 0] = static_cast<uint8_t>(map[i]);
    block[18 + 3 * i + 1] = static_cast<uint8_t>(map[i] >> 8);
    block[18 + 3 * i + 2] = static_cast<uint8_t>(map[i] >> 16);
  }
  // Indices start at 786 = 18 + 3 * 256, so block_size must be at least 786 + width * height,
  // which is 66322 for 256 x 256.
  for (int32_t s = 0; s < height; ++s)
    for (int32_t x = 0; x < width; ++x) block[786 + width * s + x] = index(x, height - 1 - s);
  return block;
}

std::vector<uint8_t> fixture_module() {
  // Title, 31 sample headers, song length, restart, order list, signature.
  std::vector<uint8_t> mod(1084, 0);
  std::memcpy(mod.data(), "fixture", 7);
  const uint32_t sample_words = 32;  // 64 bytes: one period of a square wave
  // Each sample header takes 30 bytes and begins with a 22-byte name, so the 31 of them end at 20
  // + 930 = 950, where the song length lies.
  uint8_t* header = &mod[20];
  std::memcpy(header, "square", 6);
  header[22] = 0;
  header[23] = sample_words;
  header[24] = 0;   // finetune
  header[25] = 48;  // volume, below the top to keep headroom
  header[26] = 0;   // loop start
  header[27] = 0;
  header[28] = 0;  // loop length in words
  header[29] = sample_words;
  mod[950] = 1;  // one order position
  mod[951] = 127;
  mod[952] = 0;  // pattern 0
  std::memcpy(&mod[1080], "M.K.", 4);
  // Pattern 0: a note on channel 0 every 8 rows, alternating two pitches.
  std::vector<uint8_t> pattern(1024, 0);
  for (int row = 0; row < 64; row += 8) {
    // The 12-bit period is split over two bytes: 428 is 0x1AC, stored as 0x01 and 0xAC.
    uint32_t period = (row / 8) % 2 == 0 ? 428 : 320;
    uint8_t* cell = &pattern[row * 16];
    cell[0] = static_cast<uint8_t>((period >> 8) & 0x0F);
    cell[1] = static_cast<uint8_t>(period & 0xFF);
    cell[2] = 0x10;  // sample 1, no effect
  }
  mod.insert(mod.end(), pattern.begin(), pattern.end());
  // Samples are signed bytes, so this is 32 bytes at +64 and then 32 at -64.
  for (uint32_t i = 0; i < 2 * sample_words; ++i)
    mod.push_back(static_cast<uint8_t>(i < sample_words ? 0x40 : 0xC0));
  return mod;
}

namespace {

uint8_t background_index(int32_t, int32_t) { return 7; }
// Within a row each of the 256 indices occurs once, and swapping x and y gives the same index: (5,
// 3) and (3, 5) both give 6.
uint8_t texture_index(int32_t x, int32_t y) { return static_cast<uint8_t>(x ^ y); }

}  // namespace

std::vector<uint8_t> fixture_pack() {
  std::vector<uint8_t> pack;
  auto append = [&pack](const std::vector<uint8_t>& block, uint32_t size) {
    // A block that is too long would shift every later one, so it stops the build.
    if (block.size() > size) throw std::logic_error("block too large");
    pack.insert(pack.end(), block.begin(), block.end());
    pack.resize(pack.size() + (size - block.size()), 0);
  };
  append({}, font_strip_size);
  append({}, spare_block_size);
  append(fixture_module(), music_module_size);
  std::vector<uint32_t> background_map(256, 0x00102030);
  background_map[7] = fixture_background_colour;
  append(make_indexed_block(640, 480, background_image_size, background_map, background_index),
         background_image_size);
  append(make_true_colour_block(fixture_closing_pixel), closing_picture_size);
  // This block is also made closing_picture_size bytes long, so append throws if
  // title_picture_size is smaller.
  append(make_true_colour_block(fixture_title_pixel), title_picture_size);
  std::vector<uint32_t> texture_map(256);
  // Red alone identifies the entry: index 3 becomes 0x03FC5A.
  for (uint32_t i = 0; i < 256; ++i) texture_map[i] = (i << 16) | ((255 - i) << 8) | 0x5A;
  append(make_indexed_block(256, 256, texture_image_size, texture_map, texture_index),
         texture_image_size);
  return pack;
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}
