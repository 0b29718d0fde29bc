#include "assets/frame_area.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "assets/frame_drawn.h"
#include "assets/images.h"

namespace {

// A row drawn nowhere has first past last by as much as can be, so that
// noting is a plain minimum and maximum.
constexpr RowSpan nowhere{INT16_MAX, INT16_MIN};
RowSpan drawn_over[frame_height];
// Nothing is known of the Frame before the first composite.
bool drawn_everywhere = true;

}  // namespace

FrameArea clip_to_frame(int64_t x0, int64_t x1, int64_t y0, int64_t y1) {
  return FrameArea{static_cast<int32_t>(std::max<int64_t>(x0, 0)),
                   static_cast<int32_t>(std::min<int64_t>(x1, frame_width - 1)),
                   static_cast<int32_t>(std::max<int64_t>(y0, 0)),
                   static_cast<int32_t>(std::min<int64_t>(y1, frame_height - 1))};
}

void fill_frame_area(const FrameArea& area, uint32_t colour) {
  note_drawn_over(area);
  fill_noted_frame_area(area, colour);
}

void fill_noted_frame_area(const FrameArea& area, uint32_t colour) {
  for (int32_t y = area.y0; y <= area.y1; ++y) {
    uint32_t* row = Frame + y * frame_width;
    for (int32_t x = area.x0; x <= area.x1; ++x) row[x] = colour;
  }
}

void note_drawn_over(const FrameArea& area) {
  if (area.x0 > area.x1) return;
  note_frame_drawn(area);
  const auto x0 = static_cast<int16_t>(area.x0);
  const auto x1 = static_cast<int16_t>(area.x1);
  for (int32_t y = area.y0; y <= area.y1; ++y) {
    drawn_over[y].first = std::min(drawn_over[y].first, x0);
    drawn_over[y].last = std::max(drawn_over[y].last, x1);
  }
}

void note_drawn_everywhere() {
  drawn_everywhere = true;
  note_frame_drawn_everywhere();
}

RowSpan drawn_over_in_row(int32_t y) {
  return drawn_everywhere ? RowSpan{0, frame_width - 1} : drawn_over[y];
}

void clear_drawn_over() {
  std::fill(std::begin(drawn_over), std::end(drawn_over), nowhere);
  drawn_everywhere = false;
}
