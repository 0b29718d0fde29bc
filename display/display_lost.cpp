/*
 * Ends the process with status 1 and one line on standard error, either directly or once a quit
 * proves to be a failed Wayland connection.
 */
#include "display/display_lost.h"

#include <SDL.h>

#include <cstdio>

#include "display/sdl_start.h"
#include "display/window_system.h"
#include "intro/process_end.h"

void display_lost(const char* what) {
  std::fprintf(stderr, "The display was lost: %s.\n", what);
  std::fflush(stderr);
  end_process_now(1);
}

void end_if_compositor_gone(SDL_Window* window) {
  // The driver is checked first, so the connection is only queried on Wayland.
  if (!on_wayland() || !wayland_connection_lost(window)) return;
  const char* name = SDL_getenv("WAYLAND_DISPLAY");
  char what[256];
  // With WAYLAND_DISPLAY unset, this names libwayland's default socket; an overlong name is cut to
  // fit.
  std::snprintf(what, sizeof what, "the Wayland compositor %s closed the connection",
                name != nullptr ? name : "wayland-0");
  display_lost(what);
}
