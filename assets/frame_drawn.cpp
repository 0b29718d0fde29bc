#include "assets/frame_drawn.h"

#include <algorithm>
#include <iterator>

#include "assets/images.h"

namespace {

// A row drawn nowhere has first past last by as much as can be, so that
// noting is a plain minimum and maximum.
constexpr RowSpan nowhere{INT16_MAX, INT16_MIN};
constexpr DrawnRows no_rows{INT32_MAX, INT32_MIN};

// Row y's columns drawn. The first clear makes every row nowhere; until then
// `everywhere` stands for them.
RowSpan drawn[frame_height];
DrawnRows rows = no_rows;
bool everywhere = true;  // nothing is known of what the display shows before the first frame
bool kept = false;       // the next clear is left out

}  // namespace

void note_frame_row_drawn(int32_t y, int32_t first, int32_t last) {
  if (first > last) return;
  RowSpan& row = drawn[y];
  row.first = std::min(row.first, static_cast<int16_t>(first));
  row.last = std::max(row.last, static_cast<int16_t>(last));
  rows.first = std::min(rows.first, y);
  rows.last = std::max(rows.last, y);
}

void note_frame_drawn(const FrameArea& area) {
  if (area.x0 > area.x1 || area.y0 > area.y1) return;
  const auto x0 = static_cast<int16_t>(area.x0);
  const auto x1 = static_cast<int16_t>(area.x1);
  for (int32_t y = area.y0; y <= area.y1; ++y) {
    drawn[y].first = std::min(drawn[y].first, x0);
    drawn[y].last = std::max(drawn[y].last, x1);
  }
  rows.first = std::min(rows.first, area.y0);
  rows.last = std::max(rows.last, area.y1);
}

void note_frame_drawn_everywhere() { everywhere = true; }

bool frame_drawn_everywhere() { return everywhere; }

DrawnRows frame_drawn_rows() { return everywhere ? DrawnRows{0, frame_height - 1} : rows; }

RowSpan frame_drawn_in_row(int32_t y) {
  return everywhere ? RowSpan{0, frame_width - 1} : drawn[y];
}

void clear_frame_drawn() {
  if (kept) {
    kept = false;
    return;
  }
  // Only the rows noted since the last clear hold anything.
  if (everywhere) {
    std::fill(std::begin(drawn), std::end(drawn), nowhere);
  } else if (rows.first <= rows.last) {
    std::fill(drawn + rows.first, drawn + rows.last + 1, nowhere);
  }
  rows = no_rows;
  everywhere = false;
}

void keep_frame_drawn() { kept = true; }
