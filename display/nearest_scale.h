#pragma once
// Nearest-neighbour scaling of the Frame onto a larger (or smaller) area of a
// display's pixel format, converting as it goes: each target pixel takes the
// source pixel under its centre, so pixels stay square and sharp. A source
// row is converted (where the format is not the Frame's own) and scaled once;
// the target rows that repeat it are copied whole from the row above. Only a
// given part of the target is written (the part of a window that is on the
// screen).
#include <cstdint>

#include "display/row_converters.h"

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

// The parts of the target written by one scaling, top to bottom: a band for
// each stretch of target rows written one after another, as wide as its
// widest row. Past `most` bands the last one grows to hold the rest.
struct WrittenBands {
  static constexpr int32_t most = 8;
  AreaPart bands[most];
  int32_t count;
};

// Adds columns x .. x + count - 1 of target row y to what was written: to
// the last band where it ends on the row above (or on this row), else as a
// new band while there is room for one.
void note_written(WrittenBands* written, int32_t y, int32_t x, int32_t count);

// Scales the width x height frame onto the whole of `to`, writing only the
// pixels inside `part`, in the format of `converter`, whose pixels have
// bytes_per_pixel (2, 3 or 4) bytes. `shown`, where not nullptr, is the
// frame as it was last scaled onto the same part of the same target: the
// rows that equal it there, and the columns of a row before its first and
// after its last change, are left as they are, and it is brought up to
// date. Returns what was written, within `part`.
WrittenBands scale_frame(const uint32_t* frame, int32_t width, int32_t height,
                         RowConverter converter, int32_t bytes_per_pixel, const PixelArea& to,
                         const AreaPart& part, uint32_t* shown);
