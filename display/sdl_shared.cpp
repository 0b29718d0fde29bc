#include "display/sdl_shared.h"

#include <chrono>
#include <cstdlib>
#include <thread>

#include "display/icon.h"

namespace {

constexpr uint64_t frames_per_second = 60;
// The last stretch before a deadline is spun out rather than slept, because
// a sleep may overshoot by a few tens of microseconds. Microseconds.
constexpr uint64_t spin_margin_us = 100;

uint64_t pace_anchor = 0;  // performance-counter ticks of the pace's frame 0
uint64_t pace_count = 0;   // frames since the anchor
bool pace_started = false;

// Icon pixels as 32-bit ARGB, filled from the palette at set-up.
uint32_t icon_argb[icon_size * icon_size];

}  // namespace

bool sdl_video_start(const char* title) {
  // SDL names the X11 window class from this variable when it creates a window.
  setenv("SDL_VIDEO_X11_WMCLASS", title, 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // With no screen SDL falls back to drivers that show nothing, where the
  // show would run unseen and never end. Those count only when asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  bool unseen = driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 ||
                                      SDL_strcmp(driver, "dummy") == 0);
  if (unseen && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

RowConverter converter_for_window(SDL_Window* window, Uint32* format) {
  Uint32 found = SDL_GetWindowPixelFormat(window);
  *format = found;
  if (found == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(found) ||
      SDL_ISPIXELFORMAT_FOURCC(found))
    return nullptr;
  int bits = 0;
  Uint32 red = 0, green = 0, blue = 0, alpha = 0;
  if (!SDL_PixelFormatEnumToMasks(found, &bits, &red, &green, &blue, &alpha)) return nullptr;
  // The storage size, not the significant bits: 5-5-5 counts 16.
  uint32_t bit_count = SDL_BYTESPERPIXEL(found) * 8u;
  return select_row_converter(bit_count, red, green, blue);
}

bool is_escape_key(const SDL_KeyboardEvent& key) {
  return key.keysym.sym == SDLK_ESCAPE && (key.keysym.mod & KMOD_ALT) == 0;
}

void pump_events(void (*window_proc)(const SDL_Event& event)) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) window_proc(event);
}

void pace_frame() {
  const uint64_t frequency = SDL_GetPerformanceFrequency();
  const uint64_t period = frequency / frames_per_second;
  uint64_t now = SDL_GetPerformanceCounter();
  if (!pace_started) {
    pace_started = true;
    pace_anchor = now;
    pace_count = 0;
  }
  uint64_t deadline = pace_anchor + (pace_count + 1) * frequency / frames_per_second;
  if (now > deadline + period) {
    // Far behind: start again from this frame rather than rush the next ones.
    pace_anchor = now;
    pace_count = 0;
    return;
  }
  ++pace_count;
  const uint64_t margin = spin_margin_us * frequency / 1000000;
  if (deadline > now + margin) {
    uint64_t sleep_ticks = deadline - now - margin;
    std::this_thread::sleep_for(std::chrono::microseconds(sleep_ticks * 1000000 / frequency));
  }
  while (SDL_GetPerformanceCounter() < deadline) {
  }
}

void set_window_icon(SDL_Window* window) {
  for (int y = 0; y < icon_size; ++y)
    for (int x = 0; x < icon_size; ++x) {
      char digit = icon_rows[y][x];
      int index = digit <= '9' ? digit - '0' : digit - 'a' + 10;
      icon_argb[y * icon_size + x] = icon_palette[index & 15];
    }
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(icon_argb, icon_size, icon_size, 32,
                                                         icon_size * 4, SDL_PIXELFORMAT_ARGB8888);
  if (icon == nullptr) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

void convert_frame(RowConverter converter, const uint32_t* frame, int32_t width, int32_t height,
                   uint8_t* pixels, int pitch) {
  for (int32_t r = 0; r < height; ++r)
    converter(frame + static_cast<size_t>(r) * width, pixels + static_cast<ptrdiff_t>(r) * pitch,
              static_cast<uint32_t>(width));
}

void show_message(const char* message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "QVX IV Invitation", message, nullptr);
}

void sdl_video_stop() {
  // Hand the X server every request still queued (the window's destruction).
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_PumpEvents();
}

int32_t drop_frame() {
  pace_frame();
  return 0;
}
