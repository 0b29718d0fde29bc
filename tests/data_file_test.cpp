// The data file that make-data writes, read back the way the intro reads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/data_pack.h"
#include "assets/images.h"

namespace {

std::vector<uint8_t> read_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

const std::vector<uint8_t>& data_file() {
  static const std::vector<uint8_t> bytes = read_bytes(QVX_DATA_FILE);
  return bytes;
}

uint32_t le16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t le32(const uint8_t* p) { return le16(p) | (le16(p + 2) << 16); }

int32_t green(uint32_t pixel) { return (pixel >> 8) & 0xFF; }
bool is_key(uint32_t pixel) { return green(pixel) == 0xBE; }
// Luma of a Frame-layout pixel, 0..255.
int32_t luma(uint32_t pixel) {
  return (299 * ((pixel >> 16) & 0xFF) + 587 * ((pixel >> 8) & 0xFF) + 114 * (pixel & 0xFF)) / 1000;
}

// The file as the intro loads and decodes it.
class GeneratedData : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (BackgroundImage == nullptr) allocate_blocks();
    ASSERT_TRUE(read_data_pack(QVX_DATA_FILE));
    decode_indexed_images();
  }
};

TEST_F(GeneratedData, HoldsTheSevenBlocksExactly) { EXPECT_EQ(data_file().size(), 2569197u); }

struct PictureBlock {
  const char* name;
  size_t offset;
  size_t size;
  bool mapped;
  uint32_t width, height;
  bool footer;  // TGA 2.0 footer at the block's end
};

const PictureBlock picture_blocks[] = {
    {"BackgroundImage", 351080, 308507, true, 640, 480, true},
    {"ClosingPicture", 659587, 921644, false, 640, 480, true},
    {"TitlePicture", 1581231, 921644, false, 640, 480, true},
    {"TextureImage", 2502875, 66322, true, 256, 256, false},
};

// The decoder reads no header field; the headers must still say what it assumes.
TEST_F(GeneratedData, PictureHeadersDescribeTheLayoutTheDecodingAssumes) {
  ASSERT_EQ(data_file().size(), 2569197u);
  for (const PictureBlock& block : picture_blocks) {
    SCOPED_TRACE(block.name);
    const uint8_t* h = data_file().data() + block.offset;
    EXPECT_EQ(h[0], 0) << "no image ID, so the map starts at byte 18";
    EXPECT_EQ(h[1], block.mapped ? 1 : 0) << "colour map type";
    EXPECT_EQ(h[2], block.mapped ? 1 : 2) << "uncompressed image type";
    EXPECT_EQ(le16(h + 3), 0u) << "first map entry";
    EXPECT_EQ(le16(h + 5), block.mapped ? 256u : 0u) << "map length";
    EXPECT_EQ(h[7], block.mapped ? 24 : 0) << "map entry bits";
    EXPECT_EQ(le16(h + 8), 0u);
    EXPECT_EQ(le16(h + 10), 0u);
    EXPECT_EQ(le16(h + 12), block.width);
    EXPECT_EQ(le16(h + 14), block.height);
    EXPECT_EQ(h[16], block.mapped ? 8 : 24) << "bits per pixel";
    EXPECT_EQ(h[17] & 0x30, 0) << "origin bottom left: bottom row stored first";
    EXPECT_EQ(h[17] & 0x0F, 0) << "no alpha bits";
    size_t image_end =
        18 + (block.mapped ? 768 + block.width * block.height : 3 * block.width * block.height);
    if (!block.footer) {
      EXPECT_EQ(image_end, block.size);
      continue;
    }
    const uint8_t* footer = h + block.size - 26;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(footer + 8), 18),
              std::string("TRUEVISION-XFILE.\0", 18));
    EXPECT_EQ(le32(footer + 4), 0u) << "no developer area";
    uint32_t extension = le32(footer);
    if (block.size - 26 == image_end) {
      EXPECT_EQ(extension, 0u);
    } else {
      EXPECT_EQ(extension, image_end) << "the extension area follows the indices";
      EXPECT_EQ(block.size - 26 - image_end, 495u);
      EXPECT_EQ(le16(h + image_end), 495u) << "extension area size field";
    }
  }
}

// Rows 180-419 are never redrawn by the rotozoom: a hole there would smear.
TEST_F(GeneratedData, BackgroundHolesLieOnlyInTheTwoBands) {
  int32_t upper = 0, under_boxes = 0, lower = 0;
  for (int32_t y = 0; y < 480; ++y) {
    for (int32_t x = 0; x < 640; ++x) {
      if (!is_key(Background[y * 640 + x])) continue;
      ASSERT_TRUE(y < 180 || y >= 420) << "key pixel at " << x << ", " << y;
      if (y < 180) ++upper;
      if (y < 180 && x >= 4 && x <= 276) ++under_boxes;
      if (y >= 420) ++lower;
    }
  }
  // Enough holes that the texture and the boxes passing behind are seen.
  EXPECT_GT(under_boxes, 273 * 180 / 8);
  EXPECT_GT(upper, 640 * 180 / 8);
  EXPECT_GT(lower, 640 * 60 / 4);
}

// Only the key's own colour has green 0xBE; every other colour of the map
// is seen as painted.
TEST_F(GeneratedData, OneBackgroundColourCarriesTheKeyGreen) {
  const uint8_t* map = BackgroundImage + 18;
  int32_t keys = 0;
  for (int32_t i = 0; i < 256; ++i) keys += map[3 * i + 1] == 0xBE;
  EXPECT_EQ(keys, 1);
}

// Black and red (0xF51029) text must read on the panel behind the pages.
TEST_F(GeneratedData, TextPanelIsLightWhereTheTextGoes) {
  for (int32_t y = 210; y <= 372; ++y)
    for (int32_t x = 10; x <= 476; ++x)
      ASSERT_GE(luma(Background[y * 640 + x]), 170) << "at " << x << ", " << y;
}

// The snake's greys (109-241, borders 127) need a dark ground right of the panel.
TEST_F(GeneratedData, SnakeWindsOverADarkWell) {
  int64_t sum = 0, count = 0;
  for (int32_t y = 210; y <= 396; ++y)
    for (int32_t x = 490; x <= 630; ++x, ++count) sum += luma(Background[y * 640 + x]);
  EXPECT_LT(sum / count, 60);
}

// The boxes subtract 30 from each byte without saturating: a texel byte
// below 30 would wrap to a bright one.
TEST_F(GeneratedData, TextureSurvivesTheBoxesShading) {
  for (int32_t i = 0; i < 256 * 256; ++i) {
    uint32_t t = Texture[i];
    ASSERT_GE(t & 0xFF, 30u) << i;
    ASSERT_GE((t >> 8) & 0xFF, 30u) << i;
    ASSERT_GE((t >> 16) & 0xFF, 30u) << i;
  }
}

int32_t texel_difference(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  uint32_t a = Texture[y0 * 256 + x0], b = Texture[y1 * 256 + x1];
  int32_t sum = 0;
  for (int32_t shift = 0; shift < 24; shift += 8)
    sum += std::abs(static_cast<int32_t>((a >> shift) & 0xFF) -
                    static_cast<int32_t>((b >> shift) & 0xFF));
  return sum;
}

// The texture tiles the plane: the step across its wrap is no harsher than
// the harshest step between neighbouring columns or rows inside it.
TEST_F(GeneratedData, TextureTilesWithoutASeam) {
  auto column_step = [](int32_t x0, int32_t x1) {
    int64_t sum = 0;
    for (int32_t y = 0; y < 256; ++y) sum += texel_difference(x0, y, x1, y);
    return sum;
  };
  auto row_step = [](int32_t y0, int32_t y1) {
    int64_t sum = 0;
    for (int32_t x = 0; x < 256; ++x) sum += texel_difference(x, y0, x, y1);
    return sum;
  };
  int64_t worst_column = 0, worst_row = 0;
  for (int32_t i = 0; i < 255; ++i) {
    worst_column = std::max(worst_column, column_step(i, i + 1));
    worst_row = std::max(worst_row, row_step(i, i + 1));
  }
  EXPECT_LE(column_step(255, 0), worst_column);
  EXPECT_LE(row_step(255, 0), worst_row);
  EXPECT_GT(worst_column, 0) << "a texture of one colour shows no rotation";
}

int32_t cell_column(char ch) {
  if (ch >= 'a' && ch <= 'z') return 13 * (ch - 'a');
  if (ch >= '0' && ch <= '9') return 338 + 13 * (ch - '0');
  const std::string others = "#!?-.@/";
  if (others.find(ch) != std::string::npos) return 468 + 13 * static_cast<int32_t>(others.find(ch));
  const std::string after_gap = ":_^)";
  return 572 + 13 * static_cast<int32_t>(after_gap.find(ch));
}

const std::string mapped_characters = "abcdefghijklmnopqrstuvwxyz0123456789#!?-.@/:_^)";

std::string glyph(char ch) {
  std::string bits;
  for (int32_t r = 0; r < 9; ++r)
    for (int32_t j = 0; j < 12; ++j) bits += FontStrip[r * 640 + cell_column(ch) + j] ? '#' : '.';
  return bits;
}

TEST_F(GeneratedData, EveryMappedCharacterHasItsOwnGlyph) {
  for (size_t i = 0; i < mapped_characters.size(); ++i) {
    char ch = mapped_characters[i];
    std::string bits = glyph(ch);
    EXPECT_NE(bits.find('#'), std::string::npos) << "no ink for '" << ch << "'";
    for (size_t k = 0; k < i; ++k)
      EXPECT_NE(bits, glyph(mapped_characters[k]))
          << "'" << ch << "' looks like '" << mapped_characters[k] << "'";
  }
}

// Ink stays inside the 12 x 9 cells: the columns between cells and past the
// last one are blank.
TEST_F(GeneratedData, GlyphsStayInsideTheirCells) {
  for (int32_t r = 0; r < 9; ++r) {
    for (int32_t x = 0; x < 640; ++x) {
      bool in_cell = x < 13 * 48 && x % 13 != 12;
      if (!in_cell) {
        EXPECT_EQ(FontStrip[r * 640 + x], 0) << "ink at strip column " << x << ", row " << r;
      }
    }
  }
}

// No clock, no system font, no unseeded randomness: two runs, the same bytes.
TEST(MakeData, WritesTheSameBytesOnEveryRun) {
  char dir_template[] = "/tmp/make-data-test-XXXXXX";
  ASSERT_NE(mkdtemp(dir_template), nullptr);
  std::string dir = dir_template;
  for (const char* name : {"/first.qvx", "/second.qvx"}) {
    std::string command = std::string(QVX_MAKE_DATA) + " " + dir + name + " " + QVX_FONT_ART;
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  std::vector<uint8_t> first = read_bytes(dir + "/first.qvx");
  std::vector<uint8_t> second = read_bytes(dir + "/second.qvx");
  EXPECT_EQ(first.size(), 2569197u);
  EXPECT_TRUE(first == second);
  EXPECT_TRUE(first == data_file()) << "the build's data.qvx is out of date";
  std::remove((dir + "/first.qvx").c_str());
  std::remove((dir + "/second.qvx").c_str());
  std::remove(dir.c_str());
}

}  // namespace
