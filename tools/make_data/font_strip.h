#pragma once
// The FontStrip block: 640 x 9 bytes, glyph cell k at columns 13k to 13k + 11,
// 255 where there is ink and 0 elsewhere, drawn from the glyph art in font.txt.
#include <cstdint>
#include <string>
#include <vector>

constexpr int32_t font_strip_width = 640;
constexpr int32_t font_strip_height = 9;
constexpr int32_t glyph_cell_width = 12;
constexpr int32_t glyph_cell_pitch = 13;
constexpr int32_t glyph_cells = 48;

// Cell of a character of the text font, or -1 when it has none.
int32_t glyph_cell(char ch);

// Reads the glyph art; ends the program with a message on any malformed cell.
std::vector<uint8_t> make_font_strip(const std::string& font_path);
