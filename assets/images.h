#pragma once
// The 32-bit pictures the scene draws with, and the copies of the 24-bit
// pictures' rows into the Frame. Pixels are bytes blue, green, red, fourth
// byte: read as a little-endian word, blue is bits 0-7, red bits 16-23.
#include <cstdint>

constexpr int32_t frame_width = 640;
constexpr int32_t frame_height = 480;
constexpr int32_t texture_size = 256;

// Rows top to bottom; never cleared. What draws into it notes where
// (assets/frame_area.h).
extern uint32_t Frame[frame_width * frame_height];
extern uint32_t Background[frame_width * frame_height];  // green byte 0xBE marks a hole (key pixel)
extern uint32_t Texture[texture_size * texture_size];    // row r, column q is entry r * 256 + q

// Decodes BackgroundImage into Background and TextureImage into Texture;
// the texture's palette has red and blue exchanged against the file.
void decode_indexed_images();

// Copies stored row s (0..479, bottom row first) of a 24-bit picture into
// Frame row 479 - s; the fourth byte of each Frame pixel is kept.
void copy_picture_row(const uint8_t* picture, int32_t s);

// The same with each colour byte the smaller of the picture's and level (>= 0).
void copy_picture_row_clamped(const uint8_t* picture, int32_t s, int32_t level);
