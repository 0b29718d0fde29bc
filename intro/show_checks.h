#pragma once
// What the crew checks before the show, drawn and timed without SDL: the
// test picture, and the sync check's flash and click, both from one frame
// count so that they cannot drift apart.
#include <cstdint>
#include <string>
#include <vector>

// The test picture into the Frame (assets/images.h): a frame at the
// picture's edges, a 32-pixel grid, a one-pixel checkerboard in the middle,
// and `notes` written below it, one a row. Needs the font (data.qvx read).
void draw_test_picture(const std::vector<std::string>& notes);

// The checkerboard's area, and its colour at a pixel inside it.
constexpr int32_t checker_x0 = 192, checker_x1 = 447;  // columns, inclusive
constexpr int32_t checker_y0 = 128, checker_y1 = 255;  // rows, inclusive
constexpr uint32_t checker_colour(int32_t x, int32_t y) {
  return ((x + y) & 1) == 0 ? 0x00FFFFFFu : 0x00000000u;
}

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
// otherwise black with a line saying what it is and how to leave it.
void draw_sync_frame(int64_t frame);

// Frame n's sound: sync_samples_per_frame sample frames of 16-bit stereo
// (left, right) into `block`. The click begins with the first sample of a
// frame that begins a flash.
void sync_sound(int64_t frame, int16_t* block);
