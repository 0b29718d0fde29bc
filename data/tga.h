#pragma once
// The TGA layouts of the data file's picture blocks and the reduction of a
// painted picture to 256 colours.
#include <cstdint>
#include <vector>

#include "data/art.h"

// A colour-mapped picture: 256 map entries and one index a pixel, rows top to bottom.
struct IndexedImage {
  int32_t width = 0;
  int32_t height = 0;
  uint8_t map[256][3] = {};  // red, green, blue
  std::vector<uint8_t> index;
};

// Median cut over the picture's colours into `colours` entries (at most 256)
// starting at entry 0, then each pixel to its nearest entry. Pixels whose
// `skip` byte is set are left at index 0 for the caller to fill.
IndexedImage reduce_colours(const Image& image, int32_t colours, const std::vector<uint8_t>* skip);

// 18-byte header, 640 x 480 x 3 bytes blue-green-red bottom row first, and a
// TGA 2.0 footer with no extension area: 921644 bytes.
std::vector<uint8_t> truecolour_tga(const Image& image);

// 18-byte header, 768-byte map blue-green-red, the indices bottom row first.
// With `extension`, a 495-byte TGA 2.0 extension area and the footer follow.
// With `swap_red_blue`, each map entry is stored red-green-blue instead.
std::vector<uint8_t> colour_mapped_tga(const IndexedImage& image, bool extension,
                                       bool swap_red_blue);
