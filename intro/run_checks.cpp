#include "intro/run_checks.h"

#include <SDL.h>

#include <algorithm>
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
#include "intro/settings.h"
#include "intro/show_checks.h"
#include "music/sound_outputs.h"

namespace {

constexpr int32_t rate_frames = 60;  // frames the rate is measured over
constexpr int32_t warm_up_frames = 60;  // the sync check's dark frames before its first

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

// The sync check's delay, changed by Left and Right as SDL queues them, by
// the setup screen's step; any other key ends the check.
constexpr int32_t sync_delay_step_ms = 10;
int32_t sync_delay_ms = 0;

int SDLCALL watch_sync_keys(void*, SDL_Event* event) {
  if (event->type != SDL_KEYDOWN) return 0;
  const SDL_Keycode key = event->key.keysym.sym;
  if (key == SDLK_LEFT || key == SDLK_RIGHT) {
    const int32_t step = key == SDLK_LEFT ? -sync_delay_step_ms : sync_delay_step_ms;
    sync_delay_ms = std::clamp(sync_delay_ms + step, -settings_most_delay_ms, settings_most_delay_ms);
  } else if (event->key.repeat == 0) {
    key_pressed = true;
  }
  return 0;
}

// The delay as a settings line on standard output, whenever it changes: the
// setup program takes the last one.
void say_delay(int32_t delay_ms) {
  std::printf("delay = %d\n", static_cast<int>(delay_ms));
  std::fflush(stdout);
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

int show_sync_check(const std::string& output, int32_t delay_ms) {
  allocate_blocks();
  load_data_pack(data_file_path);
  escape_ends_at_once();
  sync_delay_ms = delay_ms;
  say_delay(sync_delay_ms);
  if (display_open("QVX IV sync check", frame_width, frame_height) == 0) return 1;
  bool sound = false;
  if (output != "none") {
    std::string error;
    sound = click_output_open(output, sync_sample_rate, error);
    if (!sound) std::fprintf(stderr, "The sync check has no sound: %s\n", error.c_str());
  }
  SDL_AddEventWatch(watch_sync_keys, nullptr);
  std::vector<int16_t> block(2 * sync_samples_per_frame);
  int32_t said = sync_delay_ms;
  // A second of dark frames first, in silence, while the window comes
  // up and the output's stream gets going: the first flash's click leaves
  // as late behind it as every other.
  for (int64_t frame = -warm_up_frames; !key_pressed; ++frame) {
    const int32_t delay = sync_delay_ms;
    if (delay != said) say_delay(said = delay);
    draw_sync_frame(frame < 0 ? sync_flash_frames : frame, delay);
    if (frame < 0) {
      display_present(Frame);
      continue;
    }
    sync_sound(frame, delay * sync_sample_rate / 1000, block.data());
    // Only the blocks that hold the click are queued: the output plays
    // silence while its queue is empty, so the click leaves with no sound
    // queued before it, the output's own buffer its only lag behind its
    // frame.
    const bool sounding = std::any_of(block.begin(), block.end(), [](int16_t v) { return v != 0; });
    if (sound && sounding) click_output_queue(block.data(), sync_samples_per_frame);
    display_present(Frame);
  }
  // The last change, made with the key that ended the check.
  if (sync_delay_ms != said) say_delay(sync_delay_ms);
  click_output_close();
  display_close();
  return 0;
}
