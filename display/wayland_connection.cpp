// The Wayland connection under SDL's Wayland video driver. When the
// compositor goes away SDL only queues a quit event, the same as a close
// request; the connection's own error tells the two apart.
#include <SDL_syswm.h>
#include <wayland-client.h>

#include "display/window_system.h"

bool wayland_connection_lost(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
      info.subsystem != SDL_SYSWM_WAYLAND || info.info.wl.display == nullptr)
    return false;
  return wl_display_get_error(info.info.wl.display) != 0;
}
