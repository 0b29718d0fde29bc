#include "intro/show_checks.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "assets/data_format.h"
#include "assets/frame_area.h"
#include "assets/images.h"
#include "text/font_writer.h"

namespace {

constexpr uint32_t white = 0x00FFFFFF;
constexpr uint32_t black = 0x00000000;
constexpr uint32_t grid_colour = 0x00606060;
constexpr uint32_t edge_colour = 0x00F51029;  // the show's red
constexpr int32_t grid_step = 32;             // pixels
constexpr int32_t notes_x = 64, notes_y = checker_y1 + 40, note_pitch = 20;
constexpr int32_t notes_room = 5;  // rows of notes above the ramp

// Nothing covers another: the line above the checkerboard and inside the
// edges, the circle clear of the checkerboard and the notes, the notes'
// five rows clear of the ramp and its frame, all inside the edges' two lines.
constexpr int32_t text_height = font_strip_height;
constexpr int32_t check_line_width =
    static_cast<int32_t>(std::string_view(test_picture_checks).size()) * glyph_pitch - 1;
static_assert(check_line_x >= 2 && check_line_x + check_line_width <= frame_width - 2);
static_assert(check_line_y + text_height < checker_y0);
static_assert(circle_x - circle_radius > checker_x1 && circle_x + circle_radius < frame_width - 2);
static_assert(circle_y - circle_radius > check_line_y + text_height &&
              circle_y + circle_radius < notes_y);
static_assert(notes_y + (notes_room - 1) * note_pitch + text_height < ramp_y0 - 1 &&
              ramp_y1 + 1 < frame_height - 2);
static_assert(ramp_x0 - 1 > 1 && ramp_x0 + ramp_steps * ramp_step_width < frame_width - 2);

// Both ends are inclusive, so a line one pixel wide has x0 equal to x1.
void fill(int32_t x0, int32_t x1, int32_t y0, int32_t y1, uint32_t colour) {
  fill_frame_area(FrameArea{x0, x1, y0, y1}, colour);
}

// The midpoint circle: for each column of the octant from the top towards
// 45 degrees the row nearest the true circle, mirrored to the other seven.
void draw_circle(int32_t cx, int32_t cy, int32_t r, uint32_t colour) {
  int32_t x = 0, y = r;
  // x^2 + y^2 - r^2 at the midpoint between the next column's two candidate
  // rows, (x + 1, y - 1/2); its 1/4 left out, which changes no sign here.
  int32_t d = 1 - r;
  while (x <= y) {
    for (const auto& [dx, dy] : {std::pair{x, y}, std::pair{y, x}}) {
      put_pixel(cx + dx, cy + dy, colour);
      put_pixel(cx - dx, cy + dy, colour);
      put_pixel(cx + dx, cy - dy, colour);
      put_pixel(cx - dx, cy - dy, colour);
    }
    ++x;
    if (d < 0) {
      d += 2 * x + 1;
    } else {
      --y;
      d += 2 * (x - y) + 1;
    }
  }
  note_drawn_over(FrameArea{cx - r, cx + r, cy - r, cy + r});
}

}  // namespace

void draw_test_picture(const std::vector<std::string>& notes) {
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
  // The ramp in a grey frame, so that its black step shows as a band too.
  const int32_t ramp_x1 = ramp_x0 + ramp_steps * ramp_step_width - 1;
  fill(ramp_x0 - 1, ramp_x1 + 1, ramp_y0 - 1, ramp_y1 + 1, grid_colour);
  for (int32_t step = 0; step < ramp_steps; ++step) {
    const int32_t x0 = ramp_x0 + step * ramp_step_width;
    fill(x0, x0 + ramp_step_width - 1, ramp_y0, ramp_y1, ramp_colour(step));
  }
  draw_circle(circle_x, circle_y, circle_radius, white);
  init_text_colours();
  normal_colour = white;
  current_colour = white;
  draw_text_line((std::string(test_picture_checks) + "$").c_str(), check_line_x, check_line_y);
  int32_t y = notes_y;
  for (const std::string& note : notes) {
    const std::string row = note + "$";
    draw_text_line(row.c_str(), notes_x, y);
    y += note_pitch;
  }
  init_text_colours();
}

// Frames 0 to 2 are white, 3 to 59 are not, and 60 is white again. `frame` must not be negative,
// as a negative remainder would count as a flash.
bool sync_flashes(int64_t frame) { return frame % sync_frame_rate < sync_flash_frames; }

std::string sync_delay_text(int32_t delay_ms) {
  if (delay_ms == 0) return "no sound delay";
  const int32_t size = delay_ms < 0 ? -delay_ms : delay_ms;
  return "sound " + std::to_string(size) + " ms " + (delay_ms < 0 ? "earlier" : "later");
}

void draw_sync_frame(int64_t frame, int32_t delay_ms) {
  if (sync_flashes(frame)) {
    fill(0, frame_width - 1, 0, frame_height - 1, white);
    return;
  }
  fill(0, frame_width - 1, 0, frame_height - 1, black);
  init_text_colours();
  normal_colour = grid_colour;
  current_colour = grid_colour;
  draw_text_line("sync check: flash and click   any key: back$", 12, 460);
  if (delay_ms != sync_no_caption) {
    const std::string caption = sync_delay_text(delay_ms) + "   left and right: 10 ms$";
    draw_text_line(caption.c_str(), 12, 440);
  }
  init_text_colours();
}

void sync_sound(int64_t frame, int32_t delay_samples, int16_t* block) {
  // The click starts with each second's first sample, played delay_samples
  // later; the count runs on before the first frame as it does after it.
  const int64_t first = frame * sync_samples_per_frame - delay_samples;
  for (int32_t i = 0; i < sync_samples_per_frame; ++i) {
    const int64_t t = ((first + i) % sync_sample_rate + sync_sample_rate) % sync_sample_rate;
    int16_t value = 0;
    if (t < sync_click_samples) {
      const double decay = 1.0 - static_cast<double>(t) / sync_click_samples;
      const double phase = 2.0 * 3.14159265358979323846 * 2000.0 * static_cast<double>(t) /
                           sync_sample_rate;
      value = static_cast<int16_t>(std::lround(20000.0 * decay * std::sin(phase + 0.5)));
    }
    block[2 * i] = value;
    block[2 * i + 1] = value;
  }
}
