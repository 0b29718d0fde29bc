#pragma once
// The program's 32 x 32, 16-colour icon.
#include <cstdint>

constexpr int icon_size = 32;

// Colour of each palette index, 0xAARRGGBB; index 0 is transparent.
extern const uint32_t icon_palette[16];
// The picture, rows top to bottom, one hexadecimal palette index per pixel.
extern const char* const icon_rows[icon_size];
