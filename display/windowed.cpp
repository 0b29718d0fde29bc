// The windowed presenter: an ordinary window, centred, its client area
// 640 x 480 at open; every frame is stretched onto the whole client area (in
// integer mode by the largest whole factor, picture/scale_mode.h) by the
// window module (display/sdl_window.h), with or without a graphics card.
// This presenter's own choices are the window's place and its zoom: its own
// pop-up menu (or on Windows the window's system menu) zooms the whole
// window 1, 2 or 4 times, centred again.
#include "display/display_choice.h"
#include "display/presenter.h"
#include "display/sdl_events.h"
#include "display/sdl_start.h"
#include "display/sdl_window.h"
#include "display/system_menu.h"
#include "intro/ending.h"
#include "picture/zoom_geometry.h"
#include "display/zoom_menu.h"

namespace {

SDL_Window* window = nullptr;  // the window module's, for placing it
SDL_Cursor* arrow = nullptr;
// The frame and caption around the client area of a window in its normal
// state, read at open: a maximized window has other ones.
WindowBorders borders{0, 0, 0, 0};
// The whole window at open, frame and caption included: the zoom's unit.
int32_t outer_width = 0;   // pixels
int32_t outer_height = 0;  // pixels
// SDL event type that carries a system command id in user.code.
Uint32 system_command_event = static_cast<Uint32>(-1);
// Whether the zoom items are on the window's own system menu (Windows); the
// drawn menu then stays closed.
bool on_system_menu = false;
// SDL's index of the display the window opens on (QVX_DISPLAY).
int display = 0;

// The window manager draws the frame once it has taken the window on; until
// events have been pumped SDL reports no borders. Without a window manager
// they stay 0, and the wait ends after a short while. Milliseconds.
constexpr Uint32 border_wait_ms = 500;

// False when the platform cannot tell (SDL's Wayland driver, where libdecor
// draws the decorations on the program's side); the borders then count as 0
// and there is nothing to wait for.
bool borders_now(WindowBorders* b) {
  int top = 0, left = 0, bottom = 0, right = 0;
  const bool known = SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0;
  *b = known ? WindowBorders{top, left, bottom, right} : WindowBorders{0, 0, 0, 0};
  return known;
}

WindowBorders wait_for_borders() {
  const Uint32 start = SDL_GetTicks();
  for (;;) {
    SDL_PumpEvents();  // leaves the events queued for the first frame's pump
    WindowBorders b{0, 0, 0, 0};
    if (!borders_now(&b)) return b;
    if (b.top != 0 || b.left != 0 || b.bottom != 0 || b.right != 0) return b;
    if (SDL_GetTicks() - start >= border_wait_ms) return b;
    SDL_Delay(5);
  }
}

// The usable part of the screen that holds the window (panels left out).
ScreenRect screen_area() {
  SDL_Rect r{0, 0, 0, 0};
  int now = SDL_GetWindowDisplayIndex(window);
  if (now < 0 || SDL_GetDisplayUsableBounds(now, &r) != 0) SDL_GetDisplayBounds(display, &r);
  return {r.x, r.y, r.w, r.h};
}

bool maximized() { return (SDL_GetWindowFlags(window) & SDL_WINDOW_MAXIMIZED) != 0; }

// The window manager leaves the maximized state in its own time and puts
// back the size from before it: a size set before then would be undone.
// Waits, as for the borders at open, until it has.
void leave_maximized() {
  if (!maximized()) return;
  int maximized_w = 0, maximized_h = 0;
  SDL_GetWindowSize(window, &maximized_w, &maximized_h);
  SDL_RestoreWindow(window);
  const Uint32 start = SDL_GetTicks();
  while (SDL_GetTicks() - start < border_wait_ms) {
    SDL_Delay(5);
    SDL_PumpEvents();  // leaves the events queued for the next frame's pump
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (!maximized() && (w != maximized_w || h != maximized_h)) return;
  }
}

// Places the whole window at factor z, centred on the screen area read now.
void place_window(int32_t z) {
  leave_maximized();
  const ScreenRect outer = zoomed_outer_rect(z, screen_area(), outer_width, outer_height);
  const ScreenRect client = client_rect_of_outer(outer, borders);
  SDL_SetWindowSize(window, client.width, client.height);
  SDL_SetWindowPosition(window, client.x, client.y);
}

// The open menu, drawn for the window module to lay over the picture.
WindowOver menu_over() {
  const SDL_Rect place = zoom_menu_rect();
  if (SDL_RectEmpty(&place)) return WindowOver{nullptr, place};
  SDL_Surface* picture = window_over_picture(place.w, place.h);
  if (picture == nullptr) return WindowOver{nullptr, {0, 0, 0, 0}};
  zoom_menu_draw(picture, place.x, place.y);
  return WindowOver{picture, place};
}

void system_command(int32_t command) {
  const int32_t z = zoom_factor_of_command(command);
  // Factor 0 (ids 0x400 and 0x408) would make the window vanish: no zoom.
  if (z != 0) place_window(z);
}

void post_system_command(int32_t command) {
  SDL_Event event{};
  event.type = system_command_event;
  event.user.code = command;
  SDL_PushEvent(&event);
}

void window_proc(const SDL_Event& event) {
  if (!on_system_menu && zoom_menu_takes(event)) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const int32_t command = zoom_menu_input(event, w, h);
    if (command != 0) post_system_command(command);
    return;
  }
  if (take_key_or_close(event) || window_take_event(event)) return;
  if (event.type == system_command_event) system_command(event.user.code);
  if (event.type != SDL_WINDOWEVENT) return;
  if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) zoom_menu_close();
  // Moved to another screen, which may refresh at another rate.
  if (event.window.event == SDL_WINDOWEVENT_DISPLAY_CHANGED) window_follow_display();
}

}  // namespace

int32_t display_open(const char* title, int32_t width, int32_t height) {
  ScaleMode scale_mode = ScaleMode::sharp;
  if (!read_display_choice(&scale_mode)) return 0;
  if (!sdl_video_start(title)) return display_failure();
  display = chosen_display();
  if (display == display_listed) end_on_close();
  if (display < 0) return 0;
  SDL_Rect screen{0, 0, width, height};
  SDL_GetDisplayUsableBounds(display, &screen);
  const SDL_Rect rect{screen.x + ((screen.w - width) >> 1), screen.y + ((screen.h - height) >> 1),
                      width, height};
  const WindowPlan plan{title, rect, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI, false,
                        nullptr, PictureFit{width, height, scale_mode, false}};
  if (!window_open(plan)) return 0;
  window = window_handle();
  arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  if (arrow != nullptr) SDL_SetCursor(arrow);
  borders = wait_for_borders();
  outer_width = width + borders.left + borders.right;
  outer_height = height + borders.top + borders.bottom;
  place_window(1);
  system_command_event = SDL_RegisterEvents(1);
  if (system_command_event == static_cast<Uint32>(-1)) return display_failure();
  on_system_menu = system_menu_attach(window, post_system_command);
  window_ready();
  return 1;
}

// A window hidden or covered still paces the show: its sound follows.
bool display_in_view() { return true; }

int32_t display_present(const uint32_t* frame) {
  SDL_Event event;
  while (next_event(&event)) window_proc(event);
  return window_present(frame, on_system_menu ? WindowOver{nullptr, {0, 0, 0, 0}} : menu_over());
}

void display_close() {
  if (arrow != nullptr) {
    SDL_FreeCursor(arrow);
    arrow = nullptr;
  }
  window_close();
  window = nullptr;
}

void display_report(const char* message) { show_message(message); }
