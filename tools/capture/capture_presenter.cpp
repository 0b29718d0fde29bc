// The capture presenter: a scripted message pump and a "display" that writes
// the frames asked for as PNG files and hands each call's picture and sound
// to the files being written.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "display/presenter.h"
#include "intro/driver.h"
#include "music/capture_audio.h"
#include "tools/capture/capture_options.h"
#include "tools/capture/capture_output.h"
#include "tools/capture/capture_progress.h"
#include "tools/png_io.h"

namespace {

int64_t call_count = 0;  // display_present calls so far
int32_t frame_width_in_use = 0;
int32_t frame_height_in_use = 0;
bool run_failed = false;  // a fatal message was reported: nothing gets its name

bool frame_wanted(int64_t n) {
  for (const auto& range : capture_options.frames)
    if (n >= range.first && n <= range.second) return true;
  return false;
}

// A write failed while the show ran: status 1, and the temporary files go.
[[noreturn]] void fail_writing(const std::string& path) {
  int saved = errno;
  progress_end("");
  std::fprintf(stderr, "intro-capture: cannot write %s: %s\n", path.c_str(), std::strerror(saved));
  run_failed = true;
  end_process(1);
}

void write_frame(int64_t n, const uint32_t* frame) {
  char name[32];
  std::snprintf(name, sizeof name, "/frame-%06lld.png", static_cast<long long>(n));
  std::string path = capture_options.out_dir + name;
  std::string temp = output_begin(path);
  if (temp.empty()) fail_writing(path);
  errno = 0;
  if (!write_png(temp, frame, frame_width_in_use, frame_height_in_use)) {
    if (errno == 0) errno = EIO;
    fail_writing(path);
  }
  if (!output_commit(path)) fail_writing(path);
}

// The run ended as asked: the files are completed and get their names.
void finish_run() {
  if (run_failed) return;
  const std::string& wav = capture_options.wav_path;
  if (!capture_audio_finish() || (!wav.empty() && !output_commit(wav))) fail_writing(wav);
  progress_end("");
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
  if (!capture_options.wav_path.empty() && capture_audio_frame() == nullptr)
    fail_writing(capture_options.wav_path);
  // The pump runs first: the call that delivers Escape never shows its own frame.
  if (n == capture_options.close_at) presenter_close();
  for (int64_t call : capture_options.escape_at)
    if (n == call) presenter_escape();
  if (frame_wanted(n)) write_frame(n, frame);
  progress_frame(n);
  if (n >= capture_options.last) {
    finish_run();
    end_process(0);
  }
  return 1;
}

// Reached only through the Escape and close paths, which then end with 0.
void display_close() { finish_run(); }

void display_report(const char*) { run_failed = true; }
