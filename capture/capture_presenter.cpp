// The capture presenter: a scripted message pump and a "display" that writes
// the frames asked for as PNG files and hands each call's picture and sound
// to the files being written.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "display/presenter.h"
#include "intro/ending.h"
#include "intro/driver.h"
#include "music/capture_audio.h"
#include "capture/capture_options.h"
#include "capture/capture_output.h"
#include "capture/capture_progress.h"
#include "capture/capture_video.h"
#include "capture/png_io.h"

namespace {

int64_t call_count = 0;     // display_present calls so far
bool exit_started = false;  // an Escape has started the exit sequence
int32_t frame_width_in_use = 0;
int32_t frame_height_in_use = 0;
bool run_failed = false;  // a fatal message was reported: nothing gets its name

// A write failed while the show ran: status 1, and the temporary files go.
[[noreturn]] void fail_writing(const std::string& path) {
  int saved = errno;
  progress_end("");
  std::fprintf(stderr, "%s: cannot write %s: %s\n", capture_program_name.c_str(), path.c_str(),
               std::strerror(saved));
  run_failed = true;
  end_process(1);
}

void write_frame(int64_t n, const uint32_t* frame) {
  std::string path = frame_path(n);
  std::string temp = output_begin(path);
  if (temp.empty()) fail_writing(path);
  errno = 0;
  if (!write_png(temp, frame, frame_width_in_use, frame_height_in_use)) {
    if (errno == 0) errno = EIO;
    fail_writing(path);
  }
  if (!output_commit(path)) fail_writing(path);
  progress_frame_kept();
}

// What the closing line says of the video: its size and length.
std::string video_summary(const std::string& path) {
  struct stat info {};
  double megabytes = stat(path.c_str(), &info) == 0 ? info.st_size / 1e6 : 0;
  double seconds = call_count / 60.0;
  char line[512];
  std::snprintf(line, sizeof line, "%s: wrote %s: %.1f MB, %d:%05.2f (%lld frames)",
                capture_program_name.c_str(), path.c_str(), megabytes,
                static_cast<int>(seconds) / 60, seconds - 60 * (static_cast<int>(seconds) / 60),
                static_cast<long long>(call_count));
  return line;
}

// The run ended as asked: the files are completed and get their names.
void finish_run() {
  if (run_failed) return;
  run_failed = true;  // once only
  const std::string& wav = capture_options.wav_path;
  const std::string& video = capture_options.video_path;
  if (!capture_audio_finish() || (!wav.empty() && !output_commit(wav))) fail_writing(wav);
  if (!video.empty() && (!video_finish() || !output_commit(video))) fail_writing(video);
  progress_end(video.empty() ? "" : video_summary(video));
}

}  // namespace

int32_t display_open(const char*, int32_t width, int32_t height) {
  frame_width_in_use = width;
  frame_height_in_use = height;
  return 1;
}

int32_t display_present(const uint32_t* frame) {
  output_stop_point();
  int64_t n = ++call_count;
  const CaptureOptions& o = capture_options;
  // Each call is 1/60 s of the show and of its sound, the call whose pump
  // delivers Escape or a close included.
  const int16_t* sound = nullptr;
  if (!o.wav_path.empty() || !o.video_path.empty()) {
    sound = capture_audio_frame();
    if (sound == nullptr) fail_writing(o.wav_path);
  }
  // The pump runs first: the call that delivers Escape or a close never
  // shows its own frame; in the video its slot holds the frame before it.
  bool closes = n == o.close_at;
  bool escapes = !exit_started && escape_wanted(n);
  if (!o.video_path.empty() && !video_add(closes || escapes ? nullptr : frame, sound))
    fail_writing(o.video_path);
  if (closes) end_on_close();
  if (escapes) {
    exit_started = true;
    end_on_escape();
  }
  if (frame_wanted(n)) write_frame(n, frame);
  progress_frame(n);
  if (n >= o.last) {
    finish_run();
    end_process(0);
  }
  return 1;
}

bool display_in_view() { return true; }

// Reached only through the Escape and close paths, which then end with 0.
void display_close() { finish_run(); }

void display_report(const char*) { run_failed = true; }
