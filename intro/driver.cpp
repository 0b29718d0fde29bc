#include "intro/driver.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "assets/data_pack.h"
#include "assets/frame_drawn.h"
#include "assets/images.h"
#include "display/presenter.h"
#include "effects/animation.h"
#include "effects/boxes.h"
#include "effects/key_spans.h"
#include "effects/rotozoom.h"
#include "effects/snake.h"
#include "effects/trig_tables.h"
#include "music/music.h"
#include "text/font_writer.h"
#include "text/text_pages.h"

const char intro_title[] = " ( Velmora and ZARN ) - QVX IV Invitation - ( Vek! )";
const char* data_file_path = "data.qvx";

int32_t fade_level = 0;
int32_t opening_low = 0;
int32_t opening_high = 0;
int32_t closing_low = 0;
int32_t closing_high = 0;

namespace {

constexpr int32_t closing_frames = 200;
constexpr int32_t still_frames = 100;

// One frame of the show: its sound first, as the capture renders it, since
// Escape in this frame's events runs the exit sequence from inside the
// presenter's pump. A show out of view runs unpaced; the sound output
// renders the music itself meanwhile. Once the presenter has had the frame,
// the record of what was drawn starts again; the frame that gets Escape is
// never shown and its present never returns, so the exit sequence's first
// frame is recorded together with it.
void show_frame() {
  if (display_in_view()) music_frame();
  display_present(Frame);
  clear_frame_drawn();
}

// A failure before the show: the box's message and, on standard error
// after it, what the box does not say: the way out.
[[noreturn]] void fail_before_show(const char* message, const std::string& way_out) {
  std::fprintf(stderr, "%s\n%s\n", message, way_out.c_str());
  std::fflush(stderr);
  display_report(message);
  music_free();
  std::exit(1);
}

// Where the data file was looked for: the full path, and the folder the
// program was started in, which a relative name is taken from.
std::string data_file_whereabouts(const char* file_name) {
  std::error_code error;
  const std::filesystem::path full = std::filesystem::absolute(file_name, error);
  const std::string folder = std::filesystem::current_path(error).string();
  if (!std::filesystem::exists(full, error))
    return "There is no data file " + full.string() + " (the program was started in " + folder + ").";
  return "The data file " + full.string() + " is damaged or cannot be read (the program was started in " +
         folder + ").";
}

// The volume after the exit sequence's frame n (from 1): one step down after
// each still frame, the first after frame 201; each step the music's lead
// early, and a music that leads silent after its last.
void step_volume(int32_t n) {
  const int32_t step = n + music_lead_frames() - closing_frames - 1;
  if (step >= 0 && step <= still_frames) music_set_volume(100 - step);
}

}  // namespace

void draw_picture_bands(const uint8_t* picture, int32_t low, int32_t high) {
  for (int32_t s = 0; s < low; ++s) copy_picture_row(picture, s);
  for (int32_t s = frame_height - 1; s > high; --s) copy_picture_row(picture, s);
}

void fade_in() {
  const int32_t music_from = fade_frames + 1 - music_lead_frames();
  for (int32_t k = 1; k <= fade_frames; ++k) {
    if (k == music_from) music_play();
    fade_level += 2;
    for (int32_t s = 0; s < frame_height; ++s)
      copy_picture_row_clamped(TitlePicture, s, fade_level);
    show_frame();
  }
  if (music_from > fade_frames) music_play();
}

void opening() {
  for (int32_t k = 1; k <= opening_frames; ++k) {
    opening_low -= 4;
    opening_high += 4;
    frame_step();
    draw_picture_bands(TitlePicture, opening_low, opening_high);
    show_frame();
  }
}

void frame_step() {
  if (snake_x > 480) snake_x -= 5;
  // The composite covers all but the holes before anything reads the Frame:
  // the texture and the boxes need drawing only there.
  rotozoom_step_into_holes();
  snake_angle += 1;
  wave_angle += 1;
  draw_boxes_into_holes();
  composite_background_where_drawn();
  draw_snake();
}

void frame_step_with_text() {
  frame_step();
  page_frames += 1;
  page_timer();
  draw_text_page();
}

void exit_sequence() {
  for (int32_t k = 1; k <= closing_frames; ++k) {
    closing_low += 2;
    closing_high -= 2;
    frame_step_with_text();
    draw_picture_bands(ClosingPicture, closing_low, closing_high);
    show_frame();
    step_volume(k);
  }
  for (int32_t i = 0; i < still_frames; ++i) {
    show_frame();
    step_volume(closing_frames + 1 + i);
  }
}

void prepare_scene() {
  snake_x = 820;
  build_trig_tables();
  init_rotozoom_state();
  init_text_colours();
  init_box_layout();
  snake_angle = 0;
  wave_angle = 0;
  fade_level = 0;
  closing_low = -2;
  closing_high = 482;
  decode_indexed_images();
  index_texture();
  map_key_spans();
  // The rows without holes hold the picture laid again under the text and
  // the snake every frame, which mostly redraw what they drew before: a
  // presenter that scales compares what it sends of them with what it shows.
  for (int32_t y = 0; y < frame_height; ++y)
    if (key_spans_in_row(y).first == key_spans_in_row(y).past_last) compare_frame_row_drawn(y);
}

void prepare_show() {
  init_text_pages();
  opening_low = 250;
  opening_high = 230;
}

void load_data_pack(const char* file_name) {
  if (!read_data_pack(file_name))
    fail_before_show("Error reading data, get a fresh copy.", data_file_whereabouts(file_name));
}

int32_t intro_main() {
  allocate_blocks();
  load_data_pack(data_file_path);
  prepare_scene();
  switch (music_open()) {
    case MusicOpen::ready:
      break;
    case MusicOpen::other_version:
      return 1;
    case MusicOpen::no_device:
      fail_before_show("Can't initialize device",
                       "To play without sound: QVX_AUDIO_DEVICE=none before the program, or "
                       "qvx-iv --no-sound where it is installed.");
    case MusicOpen::unplayable:
      fatal_exit("Can't play the file");
  }
  if (display_open(intro_title, frame_width, frame_height) == 0) return 1;
  music_start_output();
  prepare_show();

  fade_in();
  opening();
  for (;;) {
    frame_step_with_text();
    show_frame();
  }
}

void fatal_exit(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  std::fflush(stderr);
  display_report(message);
  music_free();
  // A show that never ran is a failure that scripts and launchers must see.
  std::exit(1);
}

void end_process(int status) {
  music_free();
  std::fflush(stdout);
  std::exit(status);
}

void end_process_now(int status) {
  music_free();
  std::fflush(stdout);
  std::_Exit(status);
}
