#pragma once
// Nearest-neighbour scaling of a picture onto a larger (or smaller) area of
// the same pixel format: each target pixel takes the source pixel under its
// centre, so pixels stay square and sharp. Rows that repeat a source row are
// copied whole from the row above. Only a given part of the target is
// written (the part of a window that is on the screen).
#include <cstdint>

struct PixelArea {
  uint8_t* pixels;        // the first pixel of the area
  int32_t width, height;  // pixels
  int32_t pitch;          // bytes from one row to the next
};

// A rectangle inside a PixelArea, in its pixels.
struct AreaPart {
  int32_t x, y, width, height;
};

// The source pixel under the centre of target pixel `to` when `from_size`
// pixels are spread over `to_size`.
int32_t nearest_source(int32_t to, int32_t from_size, int32_t to_size);

// Scales `from` onto the whole of `to`, writing only the pixels inside
// `part`; both hold pixels of bytes_per_pixel (2, 3 or 4) bytes.
void scale_nearest(const PixelArea& from, const PixelArea& to, const AreaPart& part,
                   int32_t bytes_per_pixel);
