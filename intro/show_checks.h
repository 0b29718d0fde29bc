#pragma once
// What the crew checks before the show, drawn and timed without SDL: the
// test picture, and the sync check's flash and click, both from one frame
// count so that they cannot drift apart.
#include <cstdint>
#include <string>
#include <vector>

// The test picture into the Frame (assets/images.h), for setting up a
// projector: a frame at the picture's edges, a 32-pixel grid, a one-pixel
// checkerboard in the middle, a circle right of it, a grey ramp at the
// bottom, the line of what to look for at the top, and `notes` written
// below the checkerboard, one a row (room for five). Needs the font
// (data.qvx read).
void draw_test_picture(const std::vector<std::string>& notes);

// The checkerboard's area, and its colour at a pixel inside it.
constexpr int32_t checker_x0 = 192, checker_x1 = 447;  // columns, inclusive
constexpr int32_t checker_y0 = 128, checker_y1 = 255;  // rows, inclusive
constexpr uint32_t checker_colour(int32_t x, int32_t y) {
  return ((x + y) & 1) == 0 ? 0x00FFFFFFu : 0x00000000u;
}

// What the crew looks for, written in white from (check_line_x, check_line_y):
// the checkerboard's pixels even (neither blurred nor beating), all four
// edges' white lines in view, the circle round, each step of the ramp told
// from its neighbours. 46 cells of the font: 597 pixels, centred.
constexpr const char* test_picture_checks = "even pixels  all edges  round circle  16 steps";
constexpr int32_t check_line_x = 21, check_line_y = 76;

// The ramp: 16 bands of grey from black to white in even steps, each
// ramp_step_width columns wide from ramp_x0, rows ramp_y0..ramp_y1, in a
// one-pixel frame of the grid's grey.
constexpr int32_t ramp_steps = 16;
constexpr int32_t ramp_step_width = 32;
constexpr int32_t ramp_x0 = 64;
constexpr int32_t ramp_y0 = 400, ramp_y1 = 463;
constexpr uint32_t ramp_colour(int32_t step) {
  return 0x00010101u * static_cast<uint32_t>(255 * step / (ramp_steps - 1));
}

// The circle: one white pixel thick, the pixels nearest the true circle
// around a grid crossing; its pixels are square, so on a screen that shows
// the picture at 4:3 it is round, and wider or taller where the picture is
// stretched.
constexpr int32_t circle_x = 544, circle_y = 192, circle_radius = 80;

// The sync check runs at the show's 60 frames a second on a 44100 Hz
// output: 735 sample frames a picture frame.
constexpr int32_t sync_frame_rate = 60;
constexpr int32_t sync_sample_rate = 44100;
constexpr int32_t sync_samples_per_frame = sync_sample_rate / sync_frame_rate;
// The flash: white for this many frames at the start of each second.
constexpr int32_t sync_flash_frames = 3;
// The click: a decaying 2 kHz tone this many sample frames long.
constexpr int32_t sync_click_samples = 441;

// Whether frame n (from 0) is white.
bool sync_flashes(int64_t frame);

// Frame n of the sync check into the Frame: all white while it flashes,
// otherwise black with a line saying what it is and how to leave it, and
// one with the sound delay (unless it is sync_no_caption).
constexpr int32_t sync_no_caption = 1 << 30;
void draw_sync_frame(int64_t frame, int32_t delay_ms = sync_no_caption);

// The delay as the sync check says it: "sound 120 ms later", "... earlier",
// "no sound delay".
std::string sync_delay_text(int32_t delay_ms);

// Frame n's sound: sync_samples_per_frame sample frames of 16-bit stereo
// (left, right) into `block`. Without a delay the click begins with the
// first sample of a frame that begins a flash; delay_samples moves it later
// (or, negative, earlier), in whichever frame that lands.
void sync_sound(int64_t frame, int32_t delay_samples, int16_t* block);
