/*
 * Paints the test picture and the sync check's frames into the Frame, and computes the sound that
 * belongs to each sync frame. Picture and sound of the sync check depend on the frame number
 * alone, taken modulo 60, so flash and click start together on frames 0, 60, 120 and so on. The
 * drawing functions change the shared text colours for their own lines and call init_text_colours
 * again before they return.
 */
#include "intro/show_checks.h"

#include <cmath>

#include "assets/frame_area.h"
#include "assets/images.h"
#include "text/font_writer.h"

namespace {

constexpr uint32_t white = 0x00FFFFFF;
constexpr uint32_t black = 0x00000000;
constexpr uint32_t grid_colour = 0x00606060;
constexpr uint32_t edge_colour = 0x00F51029;  // the show's red
constexpr int32_t grid_step = 32;             // pixels

// Both ends are inclusive, so a line one pixel wide has x0 equal to x1.
void fill(int32_t x0, int32_t x1, int32_t y0, int32_t y1, uint32_t colour) {
  fill_frame_area(FrameArea{x0, x1, y0, y1}, colour);
}

}  // namespace

void draw_test_picture(const std::vector<std::string>& notes) {
  // Later fills cover earlier ones: the grid's lines at column 0 and row 0 vanish under the white
  // edge, and the checkerboard hides the grid behind it.
  fill(0, frame_width - 1, 0, frame_height - 1, black);
  for (int32_t x = 0; x < frame_width; x += grid_step) fill(x, x, 0, frame_height - 1, grid_colour);
  for (int32_t y = 0; y < frame_height; y += grid_step) fill(0, frame_width - 1, y, y, grid_colour);
  // The outermost pixels white, the next ones red: a picture cut at an edge
  // loses the white line first.
  fill(0, frame_width - 1, 0, 0, white);
  fill(0, frame_width - 1, frame_height - 1, frame_height - 1, white);
  fill(0, 0, 0, frame_height - 1, white);
  fill(frame_width - 1, frame_width - 1, 0, frame_height - 1, white);
  fill(1, frame_width - 2, 1, 1, edge_colour);
  fill(1, frame_width - 2, frame_height - 2, frame_height - 2, edge_colour);
  fill(1, 1, 1, frame_height - 2, edge_colour);
  fill(frame_width - 2, frame_width - 2, 1, frame_height - 2, edge_colour);
  for (int32_t y = checker_y0; y <= checker_y1; ++y)
    for (int32_t x = checker_x0; x <= checker_x1; ++x) put_pixel(x, y, checker_colour(x, y));
  note_drawn_over(FrameArea{checker_x0, checker_x1, checker_y0, checker_y1});
  init_text_colours();
  normal_colour = white;
  current_colour = white;
  // The first note stands at row 295 (255 + 40), a fifth at 375.
  int32_t y = checker_y1 + 40;
  for (const std::string& note : notes) {
    const std::string row = note + "$";
    draw_text_line(row.c_str(), 64, y);
    y += 20;
  }
  init_text_colours();
}

// Frames 0 to 2 are white, 3 to 59 are not, and 60 is white again. `frame` must not be negative,
// as a negative remainder would count as a flash.
bool sync_flashes(int64_t frame) { return frame % sync_frame_rate < sync_flash_frames; }

void draw_sync_frame(int64_t frame) {
  if (sync_flashes(frame)) {
    fill(0, frame_width - 1, 0, frame_height - 1, white);
    return;
  }
  fill(0, frame_width - 1, 0, frame_height - 1, black);
  init_text_colours();
  normal_colour = grid_colour;
  current_colour = grid_colour;
  draw_text_line("sync check: flash and click   any key: back$", 12, 460);
  init_text_colours();
}

// `block` must hold 1470 values (735 pairs); all are written, zeros after the click.
void sync_sound(int64_t frame, int16_t* block) {
  // Sample frames since the click's start; it starts with the flash.
  const int64_t since_click = frame % sync_frame_rate * sync_samples_per_frame;
  for (int32_t i = 0; i < sync_samples_per_frame; ++i) {
    const int64_t t = since_click + i;
    int16_t value = 0;
    // The click's 441 sample frames (10 ms) fit into the first frame's 735; in frame 61 `t`
    // already starts at 735, so that frame is silent.
    if (t < sync_click_samples) {
      const double decay = 1.0 - static_cast<double>(t) / sync_click_samples;
      const double phase = 2.0 * 3.14159265358979323846 * 2000.0 * static_cast<double>(t) /
                           sync_sample_rate;
      // The amplitude stays within 20000, inside the 16-bit range. The 0.5 offset makes the first
      // sample about 9589 instead of 0, so the click is heard from its very first sample.
      value = static_cast<int16_t>(std::lround(20000.0 * decay * std::sin(phase + 0.5)));
    }
    block[2 * i] = value;
    block[2 * i + 1] = value;
  }
}
