#include "effects/snake.h"

#include <algorithm>

#include "assets/frame_area.h"
#include "assets/images.h"
#include "effects/animation.h"
#include "effects/trig_tables.h"

namespace {

constexpr int32_t square_count = 23;  // sides 3, 5, ..., 47, tail to head
constexpr int32_t centre_row = 280;
constexpr uint32_t border_colour = 0x7F7F7F;  // mid grey, fourth byte 0

}  // namespace

void draw_square(int32_t x, int32_t y, int32_t width, int32_t height) {
  const uint32_t grey = (3u * static_cast<uint32_t>(width) + 100u) & 0xFFu;  // brighter when larger
  const uint32_t fill_colour = grey | (grey << 8) | (grey << 16);
  const int64_t left = x;
  const int64_t top = y;
  const int64_t right = left + width - 1;
  const int64_t bottom = top + height - 1;
  // The five parts make up the square: it is noted once, as a whole (the
  // corners in either order, as the borders of a square of no width lie).
  note_drawn_over(clip_to_frame(std::min(left, right), std::max(left, right), std::min(top, bottom),
                                std::max(top, bottom)));
  fill_noted_frame_area(clip_to_frame(left + 1, right - 1, top + 1, bottom - 1), fill_colour);
  fill_noted_frame_area(clip_to_frame(left, right, top, top), border_colour);        // top
  fill_noted_frame_area(clip_to_frame(left, right, bottom, bottom), border_colour);  // bottom
  fill_noted_frame_area(clip_to_frame(right, right, top, bottom), border_colour);    // right
  fill_noted_frame_area(clip_to_frame(left, left, top, bottom), border_colour);      // left
}

// Smallest square first, so each larger square covers the smaller ones.
void draw_snake() {
  const int32_t s = snake_angle;
  const int32_t w = wave_angle;
  for (int32_t a = 1; a <= square_count; ++a) {
    // Each square trails its neighbour by 16 table steps across and 12 down, which bends the row
    // into a curve.
    const int32_t x = snake_x + sin96[(w + 3 * s + 16 * a) & 0xFF];
    const int32_t y = centre_row + sin70_double[(3 * s + 12 * a + 32) & 0xFF];
    draw_square(x, y, 2 * a + 1, 2 * a + 1);
  }
}
