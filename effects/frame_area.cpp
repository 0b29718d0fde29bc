/*
 * Cuts inclusive rectangles down to the Frame and fills them, so callers can pass positions partly
 * or wholly outside it.
 */
#include "effects/frame_area.h"

#include <algorithm>

#include "assets/images.h"

FrameArea clip_to_frame(int64_t x0, int64_t x1, int64_t y0, int64_t y1) {
  // Rows 500 to 510 become 500 to 479, an empty area that the fill loops skip.
  return FrameArea{static_cast<int32_t>(std::max<int64_t>(x0, 0)),
                   static_cast<int32_t>(std::min<int64_t>(x1, frame_width - 1)),
                   static_cast<int32_t>(std::max<int64_t>(y0, 0)),
                   static_cast<int32_t>(std::min<int64_t>(y1, frame_height - 1))};
}

void fill_frame_area(const FrameArea& area, uint32_t colour) {
  for (int32_t y = area.y0; y <= area.y1; ++y) {
    uint32_t* row = Frame + y * frame_width;
    for (int32_t x = area.x0; x <= area.x1; ++x) row[x] = colour;
  }
}
