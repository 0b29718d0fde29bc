#include "text/font_writer.h"

#include "assets/data_pack.h"
#include "assets/frame_area.h"
#include "assets/images.h"

uint32_t highlight_colour = 0;
uint32_t normal_colour = 0;
uint32_t current_colour = 0;

namespace {

constexpr int32_t strip_width = font_strip_width;  // bytes a strip row
constexpr int32_t glyph_height = font_strip_height;
constexpr int32_t pen_step = glyph_pitch;
constexpr int32_t no_glyph = -1;

// Strip column of the character's cell, or no_glyph when the font has none.
int32_t glyph_column(char ch) {
  const int32_t cell = glyph_cell(ch);
  return cell < 0 ? no_glyph : glyph_pitch * cell;
}

// Ink pixels left of, right of, above or below the Frame are dropped, so no
// row can write outside it wherever it is drawn.
void draw_glyph(int32_t column, int32_t pen, int32_t y) {
  for (int32_t r = 0; r < glyph_height; ++r) {
    const int32_t screen_y = y + r;
    if (screen_y < 0 || screen_y >= frame_height) continue;
    const uint8_t* strip_row = FontStrip + r * strip_width + column;
    for (int32_t j = 0; j < glyph_width; ++j) {
      const int32_t screen_x = pen + j;
      if (strip_row[j] != 0 && screen_x >= 0 && screen_x < frame_width) {
        put_pixel(screen_x, screen_y, current_colour);
      }
    }
  }
}

}  // namespace

void init_text_colours() {
  normal_colour = 0;
  current_colour = normal_colour;
  highlight_colour = 0x00F51029;  // blue 0x29, green 0x10, red 0xF5
}

void put_pixel(int32_t x, int32_t y, uint32_t colour) { Frame[y * frame_width + x] = colour; }

void draw_text_line(const char* row, int32_t x, int32_t y) {
  int32_t pen = x;
  int64_t cells_end = x;  // just right of the last cell drawn
  for (const char* ch = row; *ch != '$'; ++ch) {
    if (*ch == '[') current_colour = highlight_colour;
    if (*ch == ']') current_colour = normal_colour;
    // Space, the brackets and characters the font lacks leave their cell blank.
    const int32_t column = glyph_column(*ch);
    if (column != no_glyph) {
      draw_glyph(column, pen, y);
      cells_end = int64_t{pen} + glyph_width;
    }
    pen += pen_step;
  }
  note_drawn_over(clip_to_frame(x, cells_end - 1, y, int64_t{y} + glyph_height - 1));
}
