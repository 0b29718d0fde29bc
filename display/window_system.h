#pragma once
// What the window system's own libraries tell beyond SDL: that the
// connection to the display is gone, and who manages the windows. One file
// for each window system the build has (x11_connection.cpp,
// wayland_connection.cpp), window_system_none.cpp where it has neither.
// The window systems' libraries are the ones SDL has loaded: where SDL has
// not loaded one, its window system is not in use and its calls here do
// nothing.
#include <SDL.h>

#include <cstddef>

// Has a broken connection to the X server, or a request it refuses outside
// SDL's guarded calls, call `lost` with what happened ("the connection to
// the X server :1 broke") instead of Xlib's own report and exit; `lost`
// does not return.
void x11_watch_connection(void (*lost)(const char* what));

// The running X window manager's name, as it announces itself on the root
// window, into `name`; false when none says (or there is no X server).
bool x11_window_manager_name(char* name, size_t size);

// Whether the window's Wayland connection has failed (the compositor gone);
// false for a window of another window system.
bool wayland_connection_lost(SDL_Window* window);
