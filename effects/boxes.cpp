#include "effects/boxes.h"

#include <algorithm>

#include "assets/frame_area.h"
#include "assets/frame_drawn.h"
#include "assets/images.h"
#include "effects/animation.h"
#include "effects/key_spans.h"
#include "effects/trig_tables.h"

// Column layout; set once by the driver before the first frame step.
int32_t box_row_base = 0;     // screen row of the first box's top before the sway
int32_t box_column_base = 0;  // screen column of every box's left edge before its swing

namespace {

constexpr int32_t box_count = 8;
constexpr int32_t box_width = 80;   // shaded columns x .. x + 79
constexpr int32_t box_height = 60;  // shaded rows y .. y + 59
constexpr int32_t box_spacing = 100;
constexpr uint32_t edge_colour = 0;

// Blue, green and red each minus 30 modulo 256, the fourth byte kept: a
// borrow-free subtraction in every byte at once.
uint32_t shaded(uint32_t pixel) {
  constexpr uint32_t high_bits = 0x80808080u;
  constexpr uint32_t darken = 0x001E1E1Eu;
  return ((pixel | high_bits) - darken) ^ ((pixel ^ ~darken) & high_bits);
}

// Hands paint(row, x0, x1) the pixels x0..x1 of each row of the area; with
// holes_only, just the parts that lie in the Background's holes, which the
// composite leaves as they are: they are noted as drawn since the Frame was
// shown.
template <typename Paint>
void paint_area(const FrameArea& area, bool holes_only, Paint paint) {
  if (!holes_only) note_drawn_over(area);
  for (int32_t y = area.y0; y <= area.y1; ++y) {
    uint32_t* row = Frame + y * frame_width;
    if (!holes_only) {
      paint(row, area.x0, area.x1);
      continue;
    }
    for (const KeySpan& s : key_spans_in_row(y)) {
      if (s.first > area.x1) break;
      const int32_t x0 = std::max<int32_t>(area.x0, s.first);
      const int32_t x1 = std::min<int32_t>(area.x1, s.end - 1);
      if (x0 > x1) continue;
      paint(row, x0, x1);
      note_frame_row_drawn(y, x0, x1);
    }
  }
}

void shade_area(const FrameArea& area, bool holes_only) {
  paint_area(area, holes_only, [](uint32_t* row, int32_t x0, int32_t x1) {
    for (int32_t x = x0; x <= x1; ++x) row[x] = shaded(row[x]);
  });
}

void fill_area(const FrameArea& area, bool holes_only) {
  paint_area(area, holes_only, [](uint32_t* row, int32_t x0, int32_t x1) {
    for (int32_t x = x0; x <= x1; ++x) row[x] = edge_colour;
  });
}

void draw_box(int32_t x, int32_t y, bool holes_only) {
  const int64_t left = x;
  const int64_t top = y;
  const int64_t right = left + box_width;   // the column just right of the shading
  const int64_t bottom = top + box_height;  // the row just below the shading
  shade_area(clip_to_frame(left, right - 1, top, bottom - 1), holes_only);
  fill_area(clip_to_frame(left, right - 1, top, top), holes_only);        // top edge
  fill_area(clip_to_frame(left, right - 1, bottom, bottom), holes_only);  // bottom edge
  fill_area(clip_to_frame(right, right, top, bottom - 1), holes_only);    // right edge
  fill_area(clip_to_frame(left, left, top, bottom - 1), holes_only);      // left edge
}

void draw_column(bool holes_only) {
  const int32_t w = wave_angle;
  const int32_t sway = sin96[(w + 32) & 0xFF];
  for (int32_t i = 0; i < box_count; ++i) {
    const int32_t x = box_column_base + sin96[(2 * w + 32 * (i + 1)) & 0xFF];
    const int32_t y = box_row_base + box_spacing * i + sway;
    draw_box(x, y, holes_only);
  }
}

}  // namespace

void init_box_layout() {
  box_row_base = -150;
  box_column_base = 100;
}

void draw_shaded_box(int32_t x, int32_t y) { draw_box(x, y, false); }

void draw_boxes() { draw_column(false); }

// The plain build draws every pixel: it is the reference.
#if defined(QVX_PLAIN_PIXELS)
void draw_boxes_into_holes() { draw_column(false); }
#else
void draw_boxes_into_holes() { draw_column(true); }
#endif
