// The bitmap font writer against a hand-made glyph strip whose expected
// pixels are obvious: where a glyph lands, which cell each character reads,
// the bracket colours, and the clipping at every edge of the Frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "assets/data_pack.h"
#include "assets/images.h"
#include "text/font_writer.h"

namespace {

constexpr uint32_t sentinel = 0x00123456;  // what the scene left in the Frame
constexpr uint32_t red_ink = 0x00F51029;   // blue 0x29, green 0x10, red 0xF5
constexpr int32_t strip_width = 640;

// The strip columns of the glyph map, written out: letters, digits, then the
// punctuation cells in order (cell 43 has no character).
struct MappedCharacter {
  char ch;
  int32_t column;
};
std::vector<MappedCharacter> glyph_map() {
  std::vector<MappedCharacter> map;
  for (char c = 'a'; c <= 'z'; ++c) map.push_back({c, 13 * (c - 'a')});
  for (char c = '0'; c <= '9'; ++c) map.push_back({c, 338 + 13 * (c - '0')});
  const char punctuation[] = {'#', '!', '?', '-', '.', '@', '/', 0, ':', '_', '^', ')'};
  for (int32_t i = 0; i < 12; ++i) {
    if (punctuation[i] != 0) map.push_back({punctuation[i], 468 + 13 * i});
  }
  return map;
}

void clear_strip() { std::memset(FontStrip, 0, font_strip_size); }
void set_strip(int32_t column, int32_t row, uint8_t value) {
  FontStrip[row * strip_width + column] = value;
}

// Every column the writer must never read gets ink: the column between two
// cells, cell 43 and the strip's last 16 columns.
void ink_unread_columns() {
  for (int32_t r = 0; r < 9; ++r) {
    for (int32_t k = 0; k < 48; ++k) set_strip(13 * k + 12, r, 255);
    for (int32_t j = 0; j < 12; ++j) set_strip(559 + j, r, 255);
    for (int32_t c = 624; c < 640; ++c) set_strip(c, r, 255);
  }
}

void fill_cell(int32_t column, uint8_t value) {
  for (int32_t r = 0; r < 9; ++r) {
    for (int32_t j = 0; j < 12; ++j) set_strip(column + j, r, value);
  }
}

uint32_t pixel(int32_t x, int32_t y) { return Frame[y * frame_width + x]; }

// (x, y) of every pixel that no longer holds the sentinel.
std::vector<std::pair<int32_t, int32_t>> changed_pixels() {
  std::vector<std::pair<int32_t, int32_t>> changed;
  for (int32_t y = 0; y < frame_height; ++y) {
    for (int32_t x = 0; x < frame_width; ++x) {
      if (pixel(x, y) != sentinel) changed.push_back({x, y});
    }
  }
  return changed;
}

class FontWriter : public ::testing::Test {
 protected:
  void SetUp() override {
    if (FontStrip == nullptr) allocate_blocks();
    clear_strip();
    ink_unread_columns();
    std::fill(std::begin(Frame), std::end(Frame), sentinel);
    init_text_colours();
  }
};

TEST_F(FontWriter, ColoursStartBlackWithTheRedHighlight) {
  EXPECT_EQ(normal_colour, 0u);
  EXPECT_EQ(current_colour, 0u);
  EXPECT_EQ(highlight_colour, red_ink);
}

TEST_F(FontWriter, PutPixelStoresAtRowTimesWidthPlusColumn) {
  put_pixel(639, 0, 7);
  put_pixel(0, 479, 8);
  put_pixel(17, 3, 9);
  EXPECT_EQ(Frame[639], 7u);
  EXPECT_EQ(Frame[479 * 640], 8u);
  EXPECT_EQ(Frame[3 * 640 + 17], 9u);
}

TEST_F(FontWriter, RowStartingWithTheEndMarkDrawsNothingAndKeepsTheColour) {
  fill_cell(0, 1);
  for (uint32_t colour : {0u, red_ink}) {
    current_colour = colour;
    draw_text_line("$a[b]c", 20, 20);
    EXPECT_TRUE(changed_pixels().empty());
    EXPECT_EQ(current_colour, colour);
  }
}

// Cell k of the strip gets one ink pixel, at glyph row k / 12 and column
// k % 12, so each character's pixel shows which cell it was read from.
TEST_F(FontWriter, EachCharacterReadsItsOwnCell) {
  for (int32_t k = 0; k < 48; ++k) set_strip(13 * k + k % 12, k / 12, 1);
  for (const MappedCharacter& m : glyph_map()) {
    SCOPED_TRACE(std::string(1, m.ch));
    std::fill(std::begin(Frame), std::end(Frame), sentinel);
    const char row[] = {m.ch, '$', 0};
    draw_text_line(row, 100, 50);
    const int32_t k = m.column / 13;
    const std::vector<std::pair<int32_t, int32_t>> expected = {{100 + k % 12, 50 + k / 12}};
    EXPECT_EQ(changed_pixels(), expected);
  }
}

// Space, the brackets and characters outside the map draw nothing (no cell of
// the strip is read for them, not even cell 43) and take a 13-pixel cell;
// a zero byte is one of them, not an end mark.
TEST_F(FontWriter, UnmappedCharactersTakeABlankCell) {
  fill_cell(0, 1);
  const std::string blanks = std::string(" []A,(;*\t\"'", 11) + '\0' + '\x80' + '\xff' + '=';
  for (char blank : blanks) {
    SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(blank)));
    std::fill(std::begin(Frame), std::end(Frame), sentinel);
    current_colour = 0;
    const char row[] = {blank, 'a', '$'};
    draw_text_line(row, 0, 0);
    const auto changed = changed_pixels();
    ASSERT_EQ(changed.size(), 12u * 9u);
    EXPECT_EQ(changed.front(), std::make_pair(13, 0));
    EXPECT_EQ(changed.back(), std::make_pair(24, 8));
  }
}

TEST_F(FontWriter, StripBytesOneAndTwoFiftyFiveInkAlike) {
  // Glyph "a": byte 1 at column 2, byte 255 at column 5, byte 128 at column
  // 9, all in row 4; everything else of the cell is 0.
  set_strip(2, 4, 1);
  set_strip(5, 4, 255);
  set_strip(9, 4, 128);
  draw_text_line("a$", 30, 40);
  const std::vector<std::pair<int32_t, int32_t>> expected = {{32, 44}, {35, 44}, {39, 44}};
  EXPECT_EQ(changed_pixels(), expected);
  for (auto [x, y] : expected) EXPECT_EQ(pixel(x, y), 0u);
}

// Glyph column j carries ink in glyph row j % 9 only, so a pixel's row tells
// which glyph column drew it.
TEST_F(FontWriter, GlyphsLeftOfTheFrameLoseTheirLeftColumns) {
  for (int32_t j = 0; j < 12; ++j) set_strip(13 * ('b' - 'a') + j, j % 9, 1);
  struct Case {
    int32_t pen;
    int32_t first_column;  // first glyph column that shows; 12 for none
  };
  for (Case c : {Case{0, 0}, Case{-1, 1}, Case{-5, 5}, Case{-11, 11}, Case{-12, 12}, Case{-13, 12},
                 Case{-1000000, 12}}) {
    SCOPED_TRACE(c.pen);
    std::fill(std::begin(Frame), std::end(Frame), sentinel);
    draw_text_line("b$", c.pen, 100);
    std::vector<std::pair<int32_t, int32_t>> expected;
    for (int32_t j = c.first_column; j < 12; ++j) expected.push_back({c.pen + j, 100 + j % 9});
    std::sort(expected.begin(), expected.end(), [](auto a, auto b) {
      return a.second != b.second ? a.second < b.second : a.first < b.first;
    });
    EXPECT_EQ(changed_pixels(), expected);
  }
}

TEST_F(FontWriter, PenMovesThirteenPixelsACharacter) {
  fill_cell(0, 1);
  draw_text_line("a a$", -5, 0);
  for (int32_t x = 0; x < 40; ++x) {
    const bool ink = x <= 6 || (x >= 21 && x <= 32);
    EXPECT_EQ(pixel(x, 0) != sentinel, ink) << x;
  }
}

TEST_F(FontWriter, BracketsDrawTheEnclosedCharactersInTheHighlight) {
  fill_cell(0, 1);
  draw_text_line("a[a]a$", 0, 0);
  // Cells: "a" normal, "[" blank, "a" red, "]" blank, "a" normal.
  const uint32_t cell_colour[5] = {0, sentinel, red_ink, sentinel, 0};
  for (int32_t x = 0; x < 70; ++x) {
    const int32_t cell = x / 13;
    const uint32_t expected = (x % 13 == 12 || cell > 4) ? sentinel : cell_colour[cell];
    EXPECT_EQ(pixel(x, 0), expected) << x;
    EXPECT_EQ(pixel(x, 8), expected) << x;
    EXPECT_EQ(pixel(x, 9), sentinel) << x;
  }
  EXPECT_EQ(current_colour, 0u);
}

TEST_F(FontWriter, AnOpenBracketCarriesOverToLaterRowsAndFrames) {
  fill_cell(0, 1);
  draw_text_line("a[a$", 0, 0);
  EXPECT_EQ(current_colour, red_ink);
  draw_text_line("a$", 0, 20);    // a later row of the same frame
  draw_text_line("$", 0, 30);     // an empty row changes nothing
  draw_text_line("a]a$", 0, 40);  // say, the next frame
  EXPECT_EQ(pixel(0, 0), 0u);
  EXPECT_EQ(pixel(26, 0), red_ink);
  EXPECT_EQ(pixel(0, 20), red_ink);
  EXPECT_EQ(pixel(0, 40), red_ink);
  EXPECT_EQ(pixel(26, 40), 0u);
  EXPECT_EQ(current_colour, 0u);
}

// The colour is read for every pixel, so a change of highlight_colour between
// two rows shows in the next one.
TEST_F(FontWriter, ColourStateIsReadAtDrawingTime) {
  fill_cell(0, 1);
  highlight_colour = 0x00010203;
  draw_text_line("[a$", 0, 0);
  EXPECT_EQ(current_colour, 0x00010203u);
  EXPECT_EQ(pixel(13, 0), 0x00010203u);
  current_colour = 0x00ABCDEF;
  draw_text_line("a$", 0, 10);
  EXPECT_EQ(pixel(0, 10), 0x00ABCDEFu);
}

// Ink right of column 639, above row 0 or below row 479 is dropped, so a row
// drawn anywhere writes only inside the Frame.
TEST_F(FontWriter, InkOutsideTheFrameIsClipped) {
  fill_cell(0, 1);
  struct Case {
    int32_t x, y;
    int32_t x0, x1, y0, y1;  // the inked rectangle, inclusive; x0 > x1 for none
  };
  for (Case c : {Case{630, 0, 630, 639, 0, 8}, Case{639, 100, 639, 639, 100, 108},
                 Case{640, 100, 1, 0, 0, 0}, Case{0, 475, 0, 11, 475, 479},
                 Case{0, -4, 0, 11, 0, 4}, Case{0, -9, 1, 0, 0, 0}, Case{0, 480, 1, 0, 0, 0},
                 Case{2000000000, 2000000000, 1, 0, 0, 0}, Case{-100, -2000000000, 1, 0, 0, 0}}) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    std::fill(std::begin(Frame), std::end(Frame), sentinel);
    draw_text_line("a$", c.x, c.y);
    std::vector<std::pair<int32_t, int32_t>> expected;
    for (int32_t y = c.y0; y <= c.y1 && c.x0 <= c.x1; ++y) {
      for (int32_t x = c.x0; x <= c.x1; ++x) expected.push_back({x, y});
    }
    EXPECT_EQ(changed_pixels(), expected);
  }
}

TEST_F(FontWriter, LongRowRunsOffTheRightEdgeOnly) {
  fill_cell(0, 1);
  const std::string row = std::string(60, 'a') + "$";
  draw_text_line(row.c_str(), 10, 470);
  const auto changed = changed_pixels();
  ASSERT_FALSE(changed.empty());
  EXPECT_EQ(changed.front(), std::make_pair(10, 470));
  EXPECT_EQ(changed.back(), std::make_pair(639, 478));
}

TEST_F(FontWriter, RowOfThirtySixAtMinus490ChangesNothing) {
  for (int32_t k = 0; k < 48; ++k) fill_cell(13 * k, 1);
  const std::string row = std::string(36, 'z') + "$";
  draw_text_line(row.c_str(), -490, 200);
  EXPECT_TRUE(changed_pixels().empty());
  draw_text_line(row.c_str(), -466, 200);  // the last glyph's right column reaches x = 0
  const std::vector<std::pair<int32_t, int32_t>> edge = {
      {0, 200}, {0, 201}, {0, 202}, {0, 203}, {0, 204}, {0, 205}, {0, 206}, {0, 207}, {0, 208}};
  EXPECT_EQ(changed_pixels(), edge);
}

TEST_F(FontWriter, NothingAfterTheEndMarkIsRead) {
  fill_cell(0, 1);
  draw_text_line("a$a[", 0, 0);
  EXPECT_EQ(changed_pixels().size(), 12u * 9u);
  EXPECT_EQ(current_colour, 0u);
}

}  // namespace
