#pragma once
// The FontStrip block (its layout and glyph map: assets/data_format.h), drawn
// from the glyph art in font.txt.
#include <cstdint>
#include <string>
#include <vector>

#include "assets/data_format.h"

// Reads the glyph art; ends the program with a message on any malformed cell.
std::vector<uint8_t> make_font_strip(const std::string& font_path);
