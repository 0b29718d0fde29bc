// Where neither X11 nor Wayland is built (Windows): SDL alone tells.
#include "display/window_system.h"

void x11_watch_connection(void (*)(const char*)) {}

bool x11_window_manager_name(char*, size_t) { return false; }

bool wayland_connection_lost(SDL_Window*) { return false; }
