#pragma once
// The data file's format, in one place for the intro that reads data.qvx and
// for make-data that writes it: the seven blocks, the picture files inside
// them, the key colour of the background's holes and the font's glyph map.
#include <cstdint>

// The seven blocks, in file order, with no header. Bytes.
constexpr uint32_t font_strip_size = 5760;
constexpr uint32_t spare_block_size = 307200;
constexpr uint32_t music_module_size = 38120;  // the module, zero-padded; its largest size
constexpr uint32_t background_image_size = 308507;
constexpr uint32_t closing_picture_size = 921644;
constexpr uint32_t title_picture_size = 921644;
constexpr uint32_t texture_image_size = 66322;
constexpr uint32_t data_pack_size = font_strip_size + spare_block_size + music_module_size +
                                    background_image_size + closing_picture_size +
                                    title_picture_size + texture_image_size;
static_assert(data_pack_size == 2569197);

// The pictures are TGA files: an 18-byte header, then, in the indexed ones
// (background, texture), a colour map of 256 blue-green-red entries, then
// the pixels, bottom row first.
constexpr uint32_t tga_header_size = 18;
constexpr uint32_t tga_colour_map_size = 3 * 256;
constexpr uint32_t tga_indices_start = tga_header_size + tga_colour_map_size;

// A background pixel whose colour has this green byte is a hole onto the
// rotozoom; no other colour of the background may have it.
constexpr uint32_t key_green = 0xBE;

// The FontStrip block: 9 rows of 640 bytes, 255 where there is ink; the
// glyph of cell k at columns 13k to 13k + 11.
constexpr int32_t font_strip_width = 640;
constexpr int32_t font_strip_height = 9;
constexpr int32_t glyph_width = 12;
constexpr int32_t glyph_pitch = 13;
constexpr int32_t glyph_cells = 48;
static_assert(font_strip_width * font_strip_height == font_strip_size);
static_assert(glyph_cells * glyph_pitch <= font_strip_width);

// The cell of a character, or -1 where the font has none: a to z, 0 to 9,
// "#!?-.@/", one empty cell, then ":_^)".
constexpr int32_t glyph_cell(char ch) {
  if (ch >= 'a' && ch <= 'z') return ch - 'a';
  if (ch >= '0' && ch <= '9') return 26 + (ch - '0');
  constexpr char others[] = "#!?-.@/ :_^)";
  for (int32_t i = 0; others[i] != 0; ++i)
    if (ch == others[i] && ch != ' ') return 36 + i;
  return -1;
}
static_assert(glyph_cell(')') == glyph_cells - 1);
