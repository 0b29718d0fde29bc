// The windowed presenter: an ordinary window, centred, its client area
// 640 x 480 at open; every frame is converted into the display's pixel
// format and stretched onto the whole client area (in integer mode by the
// largest whole factor, picture/scale_mode.h): by a
// graphics card where there is one (display/sdl_card.h), each frame on the
// vertical blank where the display runs at 60 Hz, otherwise by our own copy
// onto the window's surface. Its own pop-up menu zooms the whole window 1, 2
// or 4 times, centred again.
#include "display/display_choice.h"
#include "display/frame_clock.h"
#include "display/frame_show.h"
#include "display/presenter.h"
#include "display/sdl_card.h"
#include "display/sdl_events.h"
#include "display/sdl_start.h"
#include "display/system_menu.h"
#include "picture/zoom_geometry.h"
#include "display/zoom_menu.h"

namespace {

SDL_Window* window = nullptr;
// The converted frame: the card's texture (display/sdl_card.h), or without
// a card a surface in the display's own pixel format.
FramePicture picture{nullptr, SDL_PIXELFORMAT_UNKNOWN, nullptr, 0, 0, ScaleMode::sharp};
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
// How the picture fills a window resized by hand (QVX_SCALE).
ScaleMode scale_mode = ScaleMode::sharp;
int32_t frame_width = 0, frame_height = 0;  // pixels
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

// The picture stretched over the whole client area; in integer mode at the
// largest whole factor that fits, centred.
SDL_Rect picture_place(int width, int height) {
  const Place place = place_for_mode(scale_mode, width, height, frame_width, frame_height,
                                     Place{0, 0, width, height});
  return SDL_Rect{place.x, place.y, place.width, place.height};
}

void draw_menu_on_surface(SDL_Surface* surface) { zoom_menu_draw(surface, 0, 0); }

// The card's picture gets the open menu drawn on a surface of the menu's own
// size, copied over it. The menu lies in the window's coordinates, as the
// pointer does; on a high-density output the card draws in pixels, more of
// them, and the copy is scaled by as much.
void draw_menu_with_card(SDL_Renderer* renderer) {
  const SDL_Rect place = zoom_menu_rect();
  if (SDL_RectEmpty(&place)) return;
  int window_w = 0, window_h = 0, pixels_w = 0, pixels_h = 0;
  SDL_GetWindowSize(window, &window_w, &window_h);
  if (window_w <= 0 || window_h <= 0 ||
      SDL_GetRendererOutputSize(renderer, &pixels_w, &pixels_h) != 0)
    return;
  const SDL_Rect to{place.x * pixels_w / window_w, place.y * pixels_h / window_h,
                    place.w * pixels_w / window_w, place.h * pixels_h / window_h};
  SDL_Surface* menu =
      SDL_CreateRGBSurfaceWithFormat(0, place.w, place.h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (menu == nullptr) return;
  zoom_menu_draw(menu, place.x, place.y);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, menu);
  SDL_FreeSurface(menu);
  if (texture == nullptr) return;
  SDL_RenderCopy(renderer, texture, nullptr, &to);
  SDL_DestroyTexture(texture);
}

// Stretches the last frame onto the whole client area, the menu over it
// when open. Without the menu only what changed since the last frame is
// drawn and sent.
void blit_to_window(bool exposed) {
  const DrawOver over{zoom_menu_is_open() ? draw_menu_on_surface : nullptr, draw_menu_with_card};
  show_frame(window, picture, picture_place, over, exposed);
}

// The card's present waits for the vertical blank when asked; the window
// surface shows each frame as soon as it is copied and cannot wait.
void present_frame(bool vsync) {
  card_set_vsync(vsync);
  blit_to_window(false);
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
  if (take_key_or_close(event) || card_take_event(event)) return;
  switch (event.type) {
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
          if (frame_can_show_again(picture)) blit_to_window(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          zoom_menu_close();
          break;
        case SDL_WINDOWEVENT_DISPLAY_CHANGED:
          // Moved to another screen, which may refresh at another rate.
          pace_begin(window, card_can_vsync());
          break;
        default:
          break;
      }
      break;
    default:
      if (event.type == system_command_event) system_command(event.user.code);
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
  SDL_Rect screen{0, 0, width, height};
  SDL_GetDisplayUsableBounds(display, &screen);
  window = SDL_CreateWindow(title, screen.x + ((screen.w - width) >> 1),
                            screen.y + ((screen.h - height) >> 1), width, height,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window == nullptr) return display_failure();
  set_window_icon(window);
  arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  if (arrow != nullptr) SDL_SetCursor(arrow);
  // Made before the window is placed: making a renderer (the card's, or the
  // one SDL may back a window surface with) may recreate the window.
  const bool card = card_start(window);
  if (!card && SDL_GetWindowSurface(window) == nullptr) return display_failure();
  borders = wait_for_borders();
  outer_width = width + borders.left + borders.right;
  outer_height = height + borders.top + borders.bottom;
  place_window(1);
  system_command_event = SDL_RegisterEvents(1);
  if (system_command_event == static_cast<Uint32>(-1)) return display_failure();
  on_system_menu = system_menu_attach(window, post_system_command);
  // The renderer may give the window another visual: the format is read after it.
  if (!start_picture(window, width, height, scale_mode, &picture)) return display_failure();
  window_ready(window);
  return 1;
}

// A window hidden or covered still paces the show: its sound follows.
bool display_in_view() { return true; }

int32_t display_present(const uint32_t* frame) {
  pump_events(window_proc);
  if (!take_frame(&picture, frame)) return drop_frame();
  present_paced(present_frame);
  return 1;
}

void display_close() {
  picture.frame = nullptr;
  if (arrow != nullptr) {
    SDL_FreeCursor(arrow);
    arrow = nullptr;
  }
  card_stop();
  SDL_DestroyWindow(window);  // always; SDL only reports an error when there is none
  window = nullptr;
  sdl_video_stop();
}

void display_report(const char* message) { show_message(message); }
