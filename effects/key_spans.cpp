#include "effects/key_spans.h"

#include "assets/data_format.h"
#include "assets/images.h"

namespace {

// A row holds at most one span for every two pixels.
KeySpan spans[frame_height * (frame_width / 2)];
int32_t row_first[frame_height + 1];  // row y's spans are spans[row_first[y] .. row_first[y + 1])

}  // namespace

void map_key_spans() {
  int32_t count = 0;
  for (int32_t y = 0; y < frame_height; ++y) {
    row_first[y] = count;
    const uint32_t* row = Background + y * frame_width;
    for (int32_t x = 0; x < frame_width;) {
      if (!is_key_pixel(row[x])) {
        ++x;
        continue;
      }
      const int32_t first = x;
      while (x < frame_width && is_key_pixel(row[x])) ++x;
      spans[count++] = KeySpan{static_cast<uint16_t>(first), static_cast<uint16_t>(x)};
    }
  }
  row_first[frame_height] = count;
}

KeySpanRow key_spans_in_row(int32_t y) { return {spans + row_first[y], spans + row_first[y + 1]}; }
