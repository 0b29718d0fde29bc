#pragma once
// The Background's holes (its key pixels) as spans per row. The Background
// never changes once decoded, so the holes are found once instead of being
// tested pixel by pixel in every frame: the rotozoom then draws only inside
// them and the composite copies the picture between them.
#include <cstdint>

#include "assets/data_format.h"

// A hole of the Background: a pixel whose green byte is the key colour.
inline bool is_key_pixel(uint32_t pixel) { return ((pixel >> 8) & 0xFF) == key_green; }

// Key pixels x = first .. end - 1 of one row.
struct KeySpan {
  uint16_t first, end;
};

// Finds the spans of the Background as it is now; run again whenever the
// Background changes (start-up decodes it once).
void map_key_spans();

// Row y's spans, left to right.
struct KeySpanRow {
  const KeySpan* first;
  const KeySpan* past_last;
  const KeySpan* begin() const { return first; }
  const KeySpan* end() const { return past_last; }
};
KeySpanRow key_spans_in_row(int32_t y);
