#include "intro/run_checks.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "assets/data_pack.h"
#include "assets/images.h"
#include "display/presenter.h"
#include "display/sdl_window.h"
#include "intro/driver.h"
#include "intro/ending.h"
#include "intro/show_checks.h"

namespace {

constexpr int32_t rate_frames = 60;  // frames the rate is measured over

std::string format(const char* pattern, double a, double b = 0, double c = 0, double d = 0) {
  char text[96];
  std::snprintf(text, sizeof text, pattern, a, b, c, d);
  return text;
}

// Where the window is and where the picture lies in it, as the window
// module has them.
std::vector<std::string> notes(double frames_per_second) {
  const WindowFacts facts = window_facts();
  const double w = facts.width, h = facts.height;
  const Place& place = facts.place;
  const bool full = facts.full_screen;
  const char* mode_name = scale_mode_name(facts.mode);
  const int display = facts.display;
  std::vector<std::string> rows;
  rows.push_back("test picture   any key: back");
  rows.push_back(format(full ? "display %.0f  full screen %.0fx%.0f" : "display %.0f  window %.0fx%.0f",
                        display + 1, w, h));
  rows.push_back(format("picture %.0fx%.0f  left %.0f  top %.0f", place.width, place.height,
                        place.x, place.y));
  rows.push_back(format("factor %.2f  ", static_cast<double>(place.width) / frame_width));
  rows.back().append(mode_name);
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
