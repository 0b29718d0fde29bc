#include "effects/boxes.h"

#include "assets/images.h"
#include "effects/animation.h"
#include "effects/frame_area.h"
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

void shade_area(const FrameArea& s) {
  for (int32_t y = s.y0; y <= s.y1; ++y) {
    uint32_t* row = Frame + y * frame_width;
    for (int32_t x = s.x0; x <= s.x1; ++x) row[x] = shaded(row[x]);
  }
}

}  // namespace

void init_box_layout() {
  box_row_base = -150;
  box_column_base = 100;
}

void draw_shaded_box(int32_t x, int32_t y) {
  const int64_t left = x;
  const int64_t top = y;
  const int64_t right = left + box_width;   // the column just right of the shading
  const int64_t bottom = top + box_height;  // the row just below the shading
  shade_area(clip_to_frame(left, right - 1, top, bottom - 1));
  fill_frame_area(clip_to_frame(left, right - 1, top, top), edge_colour);        // top edge
  fill_frame_area(clip_to_frame(left, right - 1, bottom, bottom), edge_colour);  // bottom edge
  fill_frame_area(clip_to_frame(right, right, top, bottom - 1), edge_colour);    // right edge
  fill_frame_area(clip_to_frame(left, left, top, bottom - 1), edge_colour);      // left edge
}

void draw_boxes() {
  const int32_t w = wave_angle;
  const int32_t sway = sin96[(w + 32) & 0xFF];
  for (int32_t i = 0; i < box_count; ++i) {
    const int32_t x = box_column_base + sin96[(2 * w + 32 * (i + 1)) & 0xFF];
    const int32_t y = box_row_base + box_spacing * i + sway;
    draw_shaded_box(x, y);
  }
}
