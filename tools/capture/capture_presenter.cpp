// The capture presenter: a scripted message pump and a "display" that writes
// the frames asked for as PNG files.
#include <unistd.h>

#include <cstdio>

#include "display/presenter.h"
#include "intro/driver.h"
#include "music/capture_audio.h"
#include "tools/capture/capture_options.h"
#include "tools/png_io.h"

namespace {

int64_t call_count = 0;  // display_present calls so far
int32_t frame_width_in_use = 0;
int32_t frame_height_in_use = 0;

bool frame_wanted(int64_t n) {
  for (const auto& range : capture_options.frames)
    if (n >= range.first && n <= range.second) return true;
  return false;
}

void show_progress(int64_t n) {
  static const bool terminal = isatty(2) != 0;
  if (!terminal || (n % 250 != 0 && n != capture_options.last)) return;
  if (capture_options.last != INT64_MAX)
    std::fprintf(stderr, "\rframe %lld of %lld", static_cast<long long>(n),
                 static_cast<long long>(capture_options.last));
  else
    std::fprintf(stderr, "\rframe %lld", static_cast<long long>(n));
  std::fflush(stderr);
}

void write_frame(int64_t n, const uint32_t* frame) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06lld.png", static_cast<long long>(n));
  std::string path = capture_options.out_dir + name;
  if (!write_png(path, frame, frame_width_in_use, frame_height_in_use)) {
    std::fprintf(stderr, "intro-capture: cannot write %s\n", path.c_str());
    end_process(2);
  }
}

}  // namespace

int32_t display_open(const char*, int32_t width, int32_t height) {
  frame_width_in_use = width;
  frame_height_in_use = height;
  return 1;
}

int32_t display_present(const uint32_t* frame) {
  int64_t n = ++call_count;
  // Each call is 1/60 s of the show and of its sound, the call whose pump
  // delivers Escape or a close included.
  if (!capture_options.wav_path.empty()) capture_audio_frame();
  // The pump runs first: the call that delivers Escape never shows its own frame.
  if (n == capture_options.close_at) presenter_close();
  for (int64_t call : capture_options.escape_at)
    if (n == call) presenter_escape();
  if (frame_wanted(n)) write_frame(n, frame);
  show_progress(n);
  if (n >= capture_options.last) {
    if (isatty(2)) std::fputc('\n', stderr);
    end_process(0);
  }
  return 1;
}

void display_close() {}

void display_report(const char*) {}
