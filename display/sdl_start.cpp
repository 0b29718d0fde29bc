#include "display/sdl_start.h"

#include <cstdio>

#include "display/display_lost.h"
#include "display/icon.h"
#include "display/process_guard.h"
#include "display/window_system.h"

namespace {

bool wayland = false;   // SDL's Wayland video driver is in use
bool xwayland = false;  // an X server that is a Wayland compositor's client

// Icon pixels as 32-bit ARGB, filled from the palette at set-up.
uint32_t icon_argb[icon_size * icon_size];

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

void window_ready() { guard_wait_end(); }

int32_t display_failure() {
  guard_wait_end();
  // The displays that were asked for, by the variables that name them.
  const char* x = SDL_getenv("DISPLAY");
  const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
  char asked[256];
#ifdef _WIN32
  asked[0] = '\0';
#else
  if ((x == nullptr || *x == '\0') && (wayland == nullptr || *wayland == '\0'))
    std::snprintf(asked, sizeof asked, " (neither DISPLAY nor WAYLAND_DISPLAY is set)");
  else
    std::snprintf(asked, sizeof asked, " (DISPLAY=%.100s, WAYLAND_DISPLAY=%.100s)",
                  x != nullptr && *x != '\0' ? x : "(unset)",
                  wayland != nullptr && *wayland != '\0' ? wayland : "(unset)");
#endif
  std::fprintf(stderr, "No display could be opened: %s%s\n", SDL_GetError(), asked);
  std::fflush(stderr);
  return 0;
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

void show_message(const char* message) {
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "QVX IV Invitation", message, nullptr);
}

void sdl_video_stop() {
  // Hand the X server every request still queued (the window's destruction).
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_PumpEvents();
}
