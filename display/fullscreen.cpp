// The full-screen presenter: the display taken over at 640 x 480 where the
// screen offers such a mode, otherwise the picture scaled up on the desktop's
// own mode, 4:3 kept, black around it, in the user's scaling mode
// (picture/scale_mode.h). With a graphics card the frame goes
// into a streaming texture that the card scales, each frame on the vertical
// blank where the display runs at 60 Hz; with none (a virtual X server, a
// remote desktop) the card's software stand-in would cost a large share of a
// core, so the frame is scaled by our own copy straight into the window's
// surface instead.
#include <initializer_list>

#include "display/display_choice.h"
#include "display/frame_clock.h"
#include "display/frame_show.h"
#include "display/presenter.h"
#include "display/sdl_card.h"
#include "display/sdl_events.h"
#include "display/sdl_start.h"

namespace {

SDL_Window* window = nullptr;
// The frame: the card's texture (display/sdl_card.h), or without a card the
// driver's Frame, scaled from there into the window's surface.
FramePicture picture{nullptr, SDL_PIXELFORMAT_UNKNOWN, nullptr, 0, 0, ScaleMode::sharp};
int32_t frame_width = 0;   // pixels
int32_t frame_height = 0;  // pixels

// Active while the window has the keyboard focus and is not minimised.
bool has_focus = false;
bool minimised = false;

bool shown_once = false;  // a frame has been shown

// How the picture fills a screen without a 640 x 480 mode (QVX_SCALE).
ScaleMode scale_mode = ScaleMode::sharp;
// SDL's index of the display the show goes on (QVX_DISPLAY).
int display = 0;

// A 640 x 480 display mode with the given storage size in bits, if the
// display lists one.
bool find_display_mode(int bits, SDL_DisplayMode* found) {
  int count = SDL_GetNumDisplayModes(display);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(display, i, &mode) != 0) continue;
    if (mode.w == frame_width && mode.h == frame_height &&
        static_cast<int>(SDL_BYTESPERPIXEL(mode.format)) * 8 == bits) {
      *found = mode;
      return true;
    }
  }
  return false;
}

// The first 640 x 480 mode of 32, 24 or 16 bits that the display lists.
bool find_frame_mode(SDL_DisplayMode* found) {
  for (int bits : {32, 24, 16})
    if (find_display_mode(bits, found)) return true;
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

// Full screen at the 640 x 480 mode when there is one, else on the
// desktop's mode.
bool go_full_screen(const SDL_DisplayMode* mode) {
  if (mode != nullptr && SDL_SetWindowDisplayMode(window, mode) == 0 &&
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0)
    return true;
  return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

// Where the picture goes: the whole output when the mode switch gave
// 640 x 480, otherwise as large as fits with 4:3 kept, centred (in integer
// mode at the largest whole factor that fits). The window's size is read
// back every frame, since a display may ignore the switch.
SDL_Rect picture_place(int output_width, int output_height) {
  const Place fill = fit_keeping_shape(output_width, output_height, frame_width, frame_height);
  const Place place =
      place_for_mode(scale_mode, output_width, output_height, frame_width, frame_height, fill);
  return SDL_Rect{place.x, place.y, place.width, place.height};
}

// Puts the picture on the screen, scaled where the screen is larger; the
// black around it is sent again when the window was exposed.
void show_picture(bool exposed) {
  show_frame(window, picture, picture_place, DrawOver{nullptr, nullptr}, exposed);
}

void window_proc(const SDL_Event& event) {
  if (take_key_or_close(event) || card_take_event(event)) return;
  switch (event.type) {
    case SDL_WINDOWEVENT:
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
        case SDL_WINDOWEVENT_EXPOSED:
          // Uncovered while no frames are shown: the last picture again.
          if (shown_once && frame_can_show_again(picture)) show_picture(true);
          break;
        default:
          break;
      }
      break;
    default:
      break;
  }
}

}  // namespace

int32_t display_open(const char* title, int32_t width, int32_t height) {
  frame_width = width;
  frame_height = height;
  if (!scale_mode_from_environment(&scale_mode) || !read_display_choice()) return 0;
  if (!sdl_video_start(title)) return display_failure();
  display = chosen_display();
  if (display < 0) return 0;
  // Made at the size it will have, at the display's corner: with no window
  // manager to place it, a window keeps its position and size through the
  // switch to full screen, which takes the display the window is on.
  SDL_Rect bounds{0, 0, width, height};
  SDL_GetDisplayBounds(display, &bounds);
  SDL_DisplayMode mode;
  // Where the modes are emulated, the desktop's own mode with the picture
  // scaled up by our copy keeps it sharp and 4:3.
  const bool frame_mode =
      display_modes_real() && mode_switch_safe(bounds) && find_frame_mode(&mode);
  window = SDL_CreateWindow(title, bounds.x, bounds.y, frame_mode ? width : bounds.w,
                            frame_mode ? height : bounds.h,
                            SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) return display_failure();
  set_window_icon(window);
  if (!go_full_screen(frame_mode ? &mode : nullptr)) return display_failure();
  SDL_ShowWindow(window);
  SDL_ShowCursor(SDL_DISABLE);
  const bool card = card_start(window);
  if (!card && SDL_GetWindowSurface(window) == nullptr) return display_failure();
  // The renderer may give the window another visual: the format is read after it.
  if (!start_picture(window, width, height, scale_mode, &picture)) return display_failure();
  window_ready(window);
  return 1;
}

namespace {

// Shows the converted frame; with vsync on the vertical blank.
void present_frame(bool vsync) {
  card_set_vsync(vsync);
  show_picture(false);
}

}  // namespace

bool display_in_view() { return has_focus && !minimised; }

int32_t display_present(const uint32_t* frame) {
  pump_events(window_proc);
  // A Wayland compositor shows a window, and gives it the focus, only once
  // it has a picture: the first frame is shown unasked.
  const bool waits_for_picture = on_wayland() && !shown_once;
  if ((!has_focus || minimised) && !waits_for_picture) {
    SDL_Delay(1);
    return 1;
  }
  if (!take_frame(&picture, frame)) return drop_frame();
  present_paced(present_frame);
  shown_once = true;
  return 1;
}

void display_close() {
  card_stop();
  if (window != nullptr) SDL_DestroyWindow(window);
  window = nullptr;
  sdl_video_stop();
}

void display_report(const char* message) { show_message(message); }
