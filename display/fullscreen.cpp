// The full-screen presenter: the display taken over at 640 x 480 where the
// screen offers such a mode, otherwise the picture scaled up on the desktop's
// own mode, 4:3 kept, black around it, in the user's scaling mode
// (picture/scale_mode.h). The window itself, with or without a graphics
// card, is the window module's (display/sdl_window.h); this presenter's own
// choices are the mode and whether the show is in view.
#include <initializer_list>

#include "assets/frame_drawn.h"
#include "display/display_choice.h"
#include "display/presenter.h"
#include "display/sdl_events.h"
#include "display/sdl_start.h"
#include "display/sdl_window.h"
#include "intro/ending.h"

namespace {

// Active while the window has the keyboard focus and is not minimised.
bool has_focus = false;
bool minimised = false;

bool shown_once = false;  // a frame has been shown

// A width x height display mode with the given storage size in bits, if the
// display lists one.
bool find_display_mode(int display, int width, int height, int bits, SDL_DisplayMode* found) {
  int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
    if (mode.w == width && mode.h == height &&
        static_cast<int>(SDL_BYTESPERPIXEL(mode.format)) * 8 == bits) {
      *found = mode;
      return true;
    }
  }
  return false;
}

// The first frame-sized mode of 32, 24 or 16 bits that the display lists.
bool find_frame_mode(int display, int width, int height, SDL_DisplayMode* found) {
  for (int bits : {32, 24, 16})
    if (find_display_mode(display, width, height, bits, found)) return true;
  return false;
}

// Whether the display's mode may be switched. SDL 2.26 switches an X11
// display's mode, and back, by sizing the whole X screen to that mode: a
// display that does not start at the screen's top-left corner is then left
// outside the screen and switched off (the X server refuses its new place,
// the show ends as if the display were lost, and the display stays dark).
// Such a display keeps the desktop's mode, the picture scaled up.
bool mode_switch_safe(const SDL_Rect& bounds) {
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool x11 = driver != nullptr && SDL_strcmp(driver, "x11") == 0;
  return !x11 || (bounds.x == 0 && bounds.y == 0);
}

void window_proc(const SDL_Event& event) {
  if (take_key_or_close(event) || window_take_event(event)) return;
  if (event.type != SDL_WINDOWEVENT) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      has_focus = true;
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      has_focus = false;
      break;
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
      minimised = true;
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SHOWN:
      minimised = false;
      break;
    default:
      break;
  }
}

}  // namespace

int32_t display_open(const char* title, int32_t width, int32_t height) {
  ScaleMode scale_mode = ScaleMode::sharp;
  if (!read_display_choice(&scale_mode)) return 0;
  if (!sdl_video_start(title)) return display_failure();
  const int display = chosen_display();
  if (display == display_listed) end_on_close();
  if (display < 0) return 0;
  // Made at the size it will have, at the display's corner: with no window
  // manager to place it, a window keeps its position and size through the
  // switch to full screen, which takes the display the window is on.
  SDL_Rect bounds{0, 0, width, height};
  SDL_GetDisplayBounds(display, &bounds);
  SDL_DisplayMode mode;
  // Where the modes are emulated, the desktop's own mode with the picture
  // scaled up by our copy keeps it sharp and 4:3.
  const bool frame_mode = display_modes_real() && mode_switch_safe(bounds) &&
                          find_frame_mode(display, width, height, &mode);
  const SDL_Rect rect{bounds.x, bounds.y, frame_mode ? width : bounds.w,
                      frame_mode ? height : bounds.h};
  const WindowPlan plan{title, rect, SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI, true,
                        frame_mode ? &mode : nullptr,
                        PictureFit{width, height, scale_mode, true}};
  if (!window_open(plan)) return 0;
  SDL_ShowCursor(SDL_DISABLE);
  window_ready();
  return 1;
}

bool display_in_view() { return has_focus && !minimised; }

int32_t display_present(const uint32_t* frame) {
  SDL_Event event;
  while (next_event(&event)) window_proc(event);
  // A Wayland compositor shows a window, and gives it the focus, only once
  // it has a picture: the first frame is shown unasked.
  const bool waits_for_picture = on_wayland() && !shown_once;
  if ((!has_focus || minimised) && !waits_for_picture) {
    // Not shown: what was drawn for it is drawn with the next one shown.
    keep_frame_drawn();
    SDL_Delay(1);
    return 1;
  }
  const int32_t shown = window_present(frame, WindowOver{nullptr, {0, 0, 0, 0}});
  if (shown != 0) shown_once = true;
  return shown;
}

void display_close() { window_close(); }

void display_report(const char* message) { show_message(message); }
