// The browser presenter: the Frame goes through the converter for the
// canvas's RGBA byte order into a 640 x 480 canvas, 60 times a second on the
// browser's animation frames. With a test query on the page it follows
// intro-capture's rules instead: frame n is the n-th call, the call that
// receives Escape shows nothing, 735 sample frames a call, as fast as it can.
#include <cstring>
#include <string>
#include <vector>

#include "assets/data_pack.h"
#include "assets/frame_drawn.h"
#include "assets/images.h"
#include "picture/pace.h"
#include "display/presenter.h"
#include "intro/ending.h"
#include "picture/row_converters.h"
#include "intro/driver.h"
#include "capture/capture_options.h"
#include "web/page_bridge.h"
#include "web/web_audio.h"

namespace {

constexpr uint32_t opaque = 0xFF000000u;  // the canvas's alpha byte
constexpr int64_t test_yield_every = 30;  // test calls between breaths

RowConverter converter = nullptr;
uint32_t canvas_pixels[frame_width * frame_height];
bool test_run = false;
int64_t call_count = 0;  // display_present calls so far

// The canvas's pixels hold the frame shown last: only what the frame step
// drew since (assets/frame_drawn.h) is converted, and the page takes the
// whole picture from them.
void show(const uint32_t* frame) {
  const DrawnRows rows = frame_drawn_rows();
  for (int32_t r = rows.first; r <= rows.last; ++r) {
    for (const RowSpan& drawn : frame_drawn_in_row(r)) {
      const int32_t count = drawn.last + 1 - drawn.first;
      uint32_t* out = canvas_pixels + r * frame_width + drawn.first;
      converter(frame + r * frame_width + drawn.first, reinterpret_cast<uint8_t*>(out),
                static_cast<uint32_t>(count));
      for (int32_t x = 0; x < count; ++x) out[x] |= opaque;
    }
  }
  page_show(reinterpret_cast<const uint8_t*>(canvas_pixels));
}

// The pace's device: the page's clock, its animation frames, the canvas.
int64_t page_clock_ns() { return static_cast<int64_t>(page_now() * 1e6); }
void wait_for_animation_frame(int64_t time) { page_wait_frame(static_cast<double>(time) / 1e6); }
void show_nothing_more(bool) {}  // the frame is on the canvas already
const PaceDevice page_pace = {page_clock_ns, wait_for_animation_frame, show_nothing_more};

// The test query as intro-capture's command line.
bool read_test_options() {
  std::vector<char> line(4096);
  page_test_options(line.data(), static_cast<int32_t>(line.size()));
  std::vector<std::string> words{"page"};
  for (const char* c = line.data(); *c != '\0'; ++c) {
    if (*c == ' ')
      words.emplace_back();
    else if (words.size() == 1)
      words.emplace_back(1, *c);
    else
      words.back() += *c;
  }
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  std::string error;
  if (parse_capture_options(static_cast<int>(argv.size()), argv.data(), error)) return true;
  page_report(("test query: " + error).c_str());
  return false;
}

int32_t present_test(const uint32_t* frame) {
  int64_t n = ++call_count;
  if (!capture_options.wav_path.empty()) web_audio_capture_frame();
  if (n == capture_options.close_at) end_on_close();
  if (escape_wanted(n)) end_on_escape();
  if (frame_wanted(n)) {
    show(frame);
    page_keep_frame(static_cast<int32_t>(n));
  } else {
    keep_frame_drawn();  // the canvas holds an older frame than this one
  }
  if (n % test_yield_every == 0) page_yield();
  if (n >= capture_options.last) end_process(0);
  return 1;
}

}  // namespace

int32_t display_open(const char*, int32_t width, int32_t height) {
  converter = select_row_converter(32, 0x000000FF, 0x0000FF00, 0x00FF0000);
  if (converter == nullptr || width != frame_width || height != frame_height) return 0;
  test_run = page_test_mode() != 0;
  if (test_run) return read_test_options() ? 1 : 0;
  // The title picture waits for the click that starts the show and its
  // sound; the fade-in then draws every row again.
  for (int32_t s = 0; s < frame_height; ++s) copy_picture_row(TitlePicture, s);
  show(Frame);
  page_wait_start();
  // The page does not know the display's refresh rate: the clock paces, and
  // every wait ends on an animation frame, when the browser paints.
  pace_start(0, false);
  return 1;
}

int32_t display_present(const uint32_t* frame) {
  if (test_run) return present_test(frame);
  ++call_count;
  web_audio_feed();
  // The queued keys first: Escape runs the exit sequence from here, and a
  // further one while it runs is ignored.
  if (page_take_escapes() > 0) end_on_escape();
  show(frame);
  pace_present(page_pace);
  return 1;
}

bool display_in_view() { return true; }

void display_close() { page_ended(); }

void display_report(const char* message) { page_report(message); }

// The page's figures for its benchmark and live test.
extern "C" int32_t web_frames_presented() { return static_cast<int32_t>(call_count); }
