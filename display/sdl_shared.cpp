#include "display/sdl_shared.h"

#include <chrono>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "display/icon.h"
#include "display/nearest_scale.h"
#include "display/pacing.h"
#include "display/presenter.h"
#include "display/process_guard.h"
#include "display/sdl_card.h"
#include "display/window_system.h"

namespace {

// The last stretch before a deadline is spun out rather than slept, because
// a sleep may overshoot by a few tens of microseconds. Microseconds.
constexpr int64_t spin_margin_us = 100;
constexpr int64_t frame_ns = 1000000000 / 60;  // a dropped frame's wait

// The window surface whose black surround is drawn, and its size then.
SDL_Surface* blacked_surface = nullptr;
int blacked_width = 0, blacked_height = 0;

// What the window's surface was last drawn for, and the frame drawn then.
struct ShownKey {
  SDL_Surface* surface;
  void* pixels;
  int width, height;
  SDL_Rect place, drawn;
  RowConverter converter;
};
ShownKey shown_key{};
std::vector<uint32_t> shown_frame;

bool wayland = false;   // SDL's Wayland video driver is in use
bool xwayland = false;  // an X server that is a Wayland compositor's client

// Icon pixels as 32-bit ARGB, filled from the palette at set-up.
uint32_t icon_argb[icon_size * icon_size];

// The presenter's window once it is ready for frames; its connection is
// asked whether a quit event is the display going away.
SDL_Window* ready_window = nullptr;

// One line on standard error, the sound stopped, status 1, at once: the
// libraries' exit handlers would still talk to a display that is gone, and
// a message box cannot be shown on it.
[[noreturn]] void display_lost(const char* what) {
  std::fprintf(stderr, "The display was lost: %s.\n", what);
  std::fflush(stderr);
  presenter_display_lost();
}

[[noreturn]] void wayland_lost() {
  const char* name = SDL_getenv("WAYLAND_DISPLAY");
  char what[256];
  std::snprintf(what, sizeof what, "the Wayland compositor %s closed the connection",
                name != nullptr ? name : "wayland-0");
  display_lost(what);
}

// The line that ends a wait for the window that ran out, with `why`.
void say_on_wait(const char* why) {
  char message[256];
  std::snprintf(message, sizeof message, "The window was not shown within %d s%s",
                static_cast<int>(window_wait_seconds), why);
  guard_wait_message(message);
}

// The X window manager, where one says who it is, is the likely reason.
void name_window_manager() {
  char name[128];
  char why[160];
  if (!x11_window_manager_name(name, sizeof name)) return;
  std::snprintf(why, sizeof why, " (window manager: %s).", name);
  say_on_wait(why);
}

}  // namespace

bool sdl_video_start(const char* title) {
  // Ctrl-C and the stop signals are the guard's (display/process_guard.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Even SDL's start may wait on an X server that does not answer.
  say_on_wait(".");
  guard_wait_begin();
  // SDL names the X11 window class from this variable when it creates a window.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", title, 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  // With no screen SDL falls back to drivers that show nothing, where the
  // show would run unseen and never end. Those count only when asked for.
  const char* driver = SDL_GetCurrentVideoDriver();
  wayland = driver != nullptr && SDL_strcmp(driver, "wayland") == 0;
  // Xwayland names its screens XWAYLAND0, XWAYLAND1 ...
  const char* screen = SDL_GetDisplayName(0);
  xwayland = driver != nullptr && SDL_strcmp(driver, "x11") == 0 && screen != nullptr &&
             SDL_strncmp(screen, "XWAYLAND", 8) == 0;
  bool unseen = driver != nullptr &&
                (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0);
  if (unseen && SDL_getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_SetError("no screen, only SDL's %s video driver", driver);
    return false;
  }
  // Without a graphics card the presenters draw into the window's surface.
  // On X11 it then lies in the visual's own format (shared memory where the
  // server offers it), so the scaled copy needs no conversion and no
  // renderer, the cheapest path on a virtual X server as on a real one.
  // Other video drivers keep SDL's own choice.
  const bool x11 = driver != nullptr && SDL_strcmp(driver, "x11") == 0;
  if (x11) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (x11) x11_watch_connection(display_lost);
  if (x11) name_window_manager();
  // Where a card scales, the pixels stay square and sharp.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  return true;
}

bool on_wayland() { return wayland; }

bool display_modes_real() { return !wayland && !xwayland; }

void window_ready(SDL_Window* window) {
  guard_wait_end();
  ready_window = window;
}

int32_t display_failure() {
  guard_wait_end();
  std::fprintf(stderr, "No display could be opened: %s\n", SDL_GetError());
  std::fflush(stderr);
  return 0;
}

namespace {

// The converter for an SDL pixel format, or nullptr.
RowConverter converter_for_format(Uint32 format) {
  int bits = 0;
  Uint32 red = 0, green = 0, blue = 0, alpha = 0;
  if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format) ||
      SDL_ISPIXELFORMAT_FOURCC(format) ||
      !SDL_PixelFormatEnumToMasks(format, &bits, &red, &green, &blue, &alpha))
    return nullptr;
  // The storage size, not the significant bits: 5-5-5 counts 16.
  return select_row_converter(SDL_BYTESPERPIXEL(format) * 8u, red, green, blue);
}

}  // namespace

RowConverter converter_for_window(SDL_Window* window, Uint32* format) {
  Uint32 found = SDL_GetWindowPixelFormat(window);
  *format = found;
  RowConverter converter = converter_for_format(found);
  if (converter == nullptr)
    SDL_SetError("the screen's pixel format (%s, %d bits a pixel) is not one the intro draws",
                 SDL_GetPixelFormatName(found), static_cast<int>(SDL_BITSPERPIXEL(found)));
  return converter;
}

bool is_escape_key(const SDL_KeyboardEvent& key) {
  return key.keysym.sym == SDLK_ESCAPE && (key.keysym.mod & KMOD_ALT) == 0;
}

bool take_key_or_close(const SDL_Event& event) {
  if (event.type == SDL_QUIT ||
      (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
    // SDL reports a compositor that went away as a quit event.
    if (wayland && wayland_connection_lost(ready_window)) wayland_lost();
    presenter_close();
  }
  if (event.type != SDL_KEYDOWN) return false;
  if (is_escape_key(event.key)) presenter_escape();
  return true;
}

void pump_events(void (*window_proc)(const SDL_Event& event)) {
  guard_take_signals();
  SDL_Event event;
  while (SDL_PollEvent(&event)) window_proc(event);
  // A stop signal is a close request, taken after the window's own events.
  if (guard_close_requested()) presenter_close();
}

namespace {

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

void pace_begin(SDL_Window* window, bool can_vsync) {
  SDL_DisplayMode mode{};
  int display = SDL_GetWindowDisplayIndex(window);
  double refresh_hz = 0;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0)
    refresh_hz = mode.refresh_rate;
  pace_start(refresh_hz, can_vsync);
}

void present_paced(void (*present)(bool vsync)) {
  pace_present(PaceDevice{clock_now, clock_wait_until, present});
}

namespace {

// The part of the window's surface that lies on a screen: only it is drawn
// and sent. The screens' bounding box stands for them all. On Wayland the
// window's place is the compositor's secret: all of it.
SDL_Rect visible_part(SDL_Window* window, int width, int height) {
  SDL_Rect surface{0, 0, width, height};
  if (wayland) return surface;
  SDL_Rect screens{0, 0, 0, 0};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) == 0) SDL_UnionRect(&screens, &bounds, &screens);
  }
  if (SDL_RectEmpty(&screens)) return surface;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  screens.x -= x;
  screens.y -= y;
  SDL_Rect visible{0, 0, 0, 0};
  SDL_IntersectRect(&surface, &screens, &visible);
  return visible;
}

}  // namespace

void show_on_window(SDL_Window* window, const FramePicture& picture,
                    SDL_Rect (*place_in)(int width, int height),
                    void (*draw_over)(SDL_Surface* surface), bool exposed) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (target == nullptr || picture.frame == nullptr) return;
  const SDL_Rect place = place_in(target->w, target->h);
  // The black around the picture is drawn once for each new surface, and
  // sent with the picture then and when the window is uncovered; otherwise
  // only the picture's part is.
  bool whole = exposed;
  if (target != blacked_surface || target->w != blacked_width || target->h != blacked_height) {
    if (place.x != 0 || place.y != 0 || place.w != target->w || place.h != target->h)
      SDL_FillRect(target, nullptr, 0);
    blacked_surface = target;
    blacked_width = target->w;
    blacked_height = target->h;
    whole = true;
  }
  const SDL_Rect visible = visible_part(window, target->w, target->h);
  SDL_Rect drawn{0, 0, 0, 0};
  SDL_IntersectRect(&place, &visible, &drawn);
  // Mostly the window's own format; another video driver's surface may have
  // another, which a converter of ours or else SDL's scaled copy handles.
  const RowConverter converter = target->format->format == picture.format
                                     ? picture.converter
                                     : converter_for_format(target->format->format);
  // What is sent when the window is not sent whole.
  SDL_Rect changed[WrittenBands::most] = {drawn};
  int changed_count = 1;
  if (converter == nullptr) {
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint32_t*>(picture.frame), picture.width, picture.height, 32,
        picture.width * 4, SDL_PIXELFORMAT_RGB888);
    SDL_Rect to = place;
    if (frame != nullptr) SDL_BlitScaled(frame, nullptr, target, &to);
    SDL_FreeSurface(frame);
  } else if (!SDL_RectEmpty(&drawn) && SDL_LockSurface(target) == 0) {
    const int bytes = target->format->BytesPerPixel;
    const PixelArea to{
        static_cast<uint8_t*>(target->pixels) + place.y * target->pitch + place.x * bytes, place.w,
        place.h, target->pitch};
    const AreaPart part{drawn.x - place.x, drawn.y - place.y, drawn.w, drawn.h};
    // The surface keeps what was drawn: rows of the frame that did not change
    // since are not drawn again, unless the surface, the picture's place or
    // its format changed, or a menu lies over it.
    const ShownKey key{target, target->pixels, target->w, target->h, place, drawn, converter};
    const bool same = draw_over == nullptr && !whole && shown_frame.size() ==
                          static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height) &&
                      std::memcmp(&key, &shown_key, sizeof key) == 0;
    const WrittenBands written = scale_frame(picture.frame, picture.width, picture.height,
                                             converter, bytes, to, part,
                                             same ? shown_frame.data() : nullptr);
    if (!same) {
      // What a draw_over covers is drawn again the next time.
      if (draw_over == nullptr)
        shown_frame.assign(picture.frame, picture.frame + picture.width * picture.height);
      else
        shown_frame.clear();
      shown_key = key;
    }
    SDL_UnlockSurface(target);
    // The written bands alone: the rows between them are as the screen has them.
    changed_count = written.count;
    for (int i = 0; i < written.count; ++i) {
      const AreaPart& band = written.bands[i];
      changed[i] = SDL_Rect{place.x + band.x, place.y + band.y, band.width, band.height};
    }
  }
  if (draw_over != nullptr) {
    draw_over(target);
    changed[0] = drawn;
    changed_count = 1;
  }
  if (whole) {
    changed[0] = visible;
    changed_count = 1;
  }
  if (changed_count == 0 || SDL_RectEmpty(&changed[0])) return;
  SDL_UpdateWindowSurfaceRects(window, changed, changed_count);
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

bool start_picture(SDL_Window* window, int32_t width, int32_t height, FramePicture* picture) {
  *picture = FramePicture{nullptr, SDL_PIXELFORMAT_UNKNOWN, nullptr, width, height};
  picture->converter = converter_for_window(window, &picture->format);
  if (picture->converter == nullptr) return false;
  if (card_in_use() && !card_make_texture(picture->format, width, height)) return false;
  pace_begin(window, card_can_vsync());
  return true;
}

bool take_frame(FramePicture* picture, const uint32_t* frame) {
  if (card_in_use()) return card_upload(picture->converter, frame);
  picture->frame = frame;
  return true;
}

void show_message(const char* message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "QVX IV Invitation", message, nullptr);
}

void sdl_video_stop() {
  // Hand the X server every request still queued (the window's destruction).
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_PumpEvents();
}

int32_t drop_frame() {
  clock_wait_until(clock_now() + frame_ns);
  return 0;
}
