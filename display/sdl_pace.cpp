#include "display/sdl_pace.h"

#include <chrono>
#include <thread>

#include "picture/pace.h"

namespace {

// The last stretch before a deadline is spun out rather than slept, because
// a sleep may overshoot by a few tens of microseconds. Microseconds.
constexpr int64_t spin_margin_us = 100;
constexpr int64_t frame_ns = 1000000000 / 60;  // a dropped frame's wait

int64_t clock_now() {
  const uint64_t ticks = SDL_GetPerformanceCounter();
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  return static_cast<int64_t>(ticks / frequency * 1000000000 +
                              ticks % frequency * 1000000000 / frequency);
}

void clock_wait_until(int64_t time) {
  const int64_t margin = spin_margin_us * 1000;
  int64_t now = clock_now();
  if (time > now + margin)
    std::this_thread::sleep_for(std::chrono::nanoseconds(time - now - margin));
  while (clock_now() < time) {
  }
}

}  // namespace

void sdl_pace_start(SDL_Window* window, bool can_vsync) {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window);
  double refresh_hz = 0;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0)
    refresh_hz = mode.refresh_rate;
  pace_start(refresh_hz, can_vsync);
}

void sdl_pace_present(void (*present)(bool vsync)) {
  pace_present(PaceDevice{clock_now, clock_wait_until, present});
}

void sdl_pace_drop() { clock_wait_until(clock_now() + frame_ns); }
