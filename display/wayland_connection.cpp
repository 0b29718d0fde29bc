// The Wayland connection under SDL's Wayland video driver. When the
// compositor goes away SDL only queues a quit event, the same as a close
// request; the connection's own error tells the two apart. The program
// does not link libwayland-client (the portable one names no library
// beside glibc's): it asks the one SDL has loaded for its connection.
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <wayland-client.h>

#include "display/window_system.h"

bool wayland_connection_lost(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) ||
      info.subsystem != SDL_SYSWM_WAYLAND || info.info.wl.display == nullptr)
    return false;
  void* library = dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
  if (library == nullptr) return false;
  auto get_error =
      reinterpret_cast<decltype(&wl_display_get_error)>(dlsym(library, "wl_display_get_error"));
  return get_error != nullptr && get_error(info.info.wl.display) != 0;
}
