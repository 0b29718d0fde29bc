#include "text/text_pages.h"

#include "text/font_writer.h"
#include "text/text_table.h"

int32_t page_row = 0;
int32_t text_x = 0;
int32_t page_frames = 0;

namespace {

constexpr int32_t page_rows = 14;
constexpr int32_t page_change_frames = 500;
constexpr int32_t slide_in_until = 60;    // frames of a page that may still slide in
constexpr int32_t slide_out_after = 440;  // frames of a page before it slides out
constexpr int32_t slide_step = 10;
constexpr int32_t rest_x = 10;
constexpr int32_t hidden_x = -500;

// The last row sits 10 pixels below the one before, not 12.
constexpr int32_t row_y[page_rows] = {210, 222, 234, 246, 258, 270, 282,
                                      294, 306, 318, 330, 342, 354, 364};

}  // namespace

void init_text_pages() {
  text_x = hidden_x;
  page_frames = 0;
  page_row = 0;
}

void page_timer() {
  if (page_frames == page_change_frames) {
    page_row += page_rows;
    page_frames = 0;
  }
  // After the fifteenth page (row 196) the first follows on the same frame.
  if (page_row > 205) page_row = 0;
  if (page_frames < slide_in_until && text_x < rest_x) text_x += slide_step;
  if (page_frames > slide_out_after && text_x > hidden_x) text_x -= slide_step;
}

void draw_text_page() {
  for (int32_t k = 0; k < page_rows; ++k) {
    draw_text_line(TextTable + (page_row + k) * text_row_bytes, text_x, row_y[k]);
  }
}
