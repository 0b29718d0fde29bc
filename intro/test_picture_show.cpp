#include "intro/test_picture_show.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/data_pack.h"
#include "assets/images.h"
#include "display/presenter.h"
#include "picture/scale_mode.h"
#include "display/sdl_start.h"
#include "intro/driver.h"
#include "intro/show_checks.h"

namespace {

constexpr int32_t rate_frames = 60;  // frames the rate is measured over

std::string format(const char* pattern, double a, double b = 0, double c = 0, double d = 0) {
  char text[96];
  std::snprintf(text, sizeof text, pattern, a, b, c, d);
  return text;
}

// Where the presenter puts the picture in the window: full screen as large
// as fits with 4:3 kept, a window over its whole area; then the mode's own
// place (integer: the largest whole factor).
std::vector<std::string> notes(double frames_per_second) {
  SDL_Window* window = ready_window();
  int w = frame_width, h = frame_height;
  if (window != nullptr) SDL_GetWindowSize(window, &w, &h);
  const bool full = window != nullptr && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
  const Place fill = full ? fit_keeping_shape(w, h, frame_width, frame_height) : Place{0, 0, w, h};
  ScaleMode mode = ScaleMode::sharp;
  const char* mode_name = SDL_getenv("QVX_SCALE");
  if (mode_name == nullptr || !parse_scale_mode(mode_name, &mode)) mode_name = "sharp";
  const Place place = place_for_mode(mode, w, h, frame_width, frame_height, fill);
  const int display = window != nullptr ? SDL_GetWindowDisplayIndex(window) : 0;
  std::vector<std::string> rows;
  rows.push_back("test picture   any key: back");
  rows.push_back(format(full ? "display %.0f  full screen %.0fx%.0f" : "display %.0f  window %.0fx%.0f",
                        display + 1, w, h));
  rows.push_back(format("picture %.0fx%.0f  left %.0f  top %.0f", place.width, place.height,
                        place.x, place.y));
  rows.push_back(format("factor %.2f  ", static_cast<double>(place.width) / frame_width) +
                 mode_name);
  rows.push_back(frames_per_second > 0 ? format("%.1f frames a second measured", frames_per_second)
                                       : std::string("measuring the frames a second"));
  return rows;
}

// A key pressed: seen as SDL queues it, since the presenter's own pump
// takes every key it finds and a look before the pump would miss those
// that come while the frame is drawn.
bool key_pressed = false;

int SDLCALL watch_keys(void*, SDL_Event* event) {
  if (event->type == SDL_KEYDOWN) key_pressed = true;
  return 0;
}

}  // namespace

int show_test_picture() {
  allocate_blocks();
  load_data_pack(data_file_path);
  escape_ends_at_once();
  if (display_open("QVX IV test picture", frame_width, frame_height) == 0) return 1;
  SDL_AddEventWatch(watch_keys, nullptr);
  using Clock = std::chrono::steady_clock;
  std::vector<Clock::time_point> shown;
  double rate = 0;
  for (;;) {
    draw_test_picture(notes(rate));
    display_present(Frame);
    shown.push_back(Clock::now());
    if (shown.size() > rate_frames) {
      const double seconds = std::chrono::duration<double>(shown.back() - shown.front()).count();
      rate = seconds > 0 ? rate_frames / seconds : 0;
      shown.erase(shown.begin());
    }
    if (key_pressed) break;
  }
  display_close();
  return 0;
}
