#pragma once
// What happens when the display goes away under a running show: one line on
// standard error, the sound stopped, status 1, at once. The libraries' exit
// handlers would still talk to a display that is gone, and a message box
// cannot be shown on it.
#include <SDL.h>

// Ends the process so, `what` naming how the display was lost.
[[noreturn]] void display_lost(const char* what);

// For a quit request: where SDL reports a Wayland compositor that went away
// as a quit (the window's connection failed), ends the process as a lost
// display; otherwise returns.
void end_if_compositor_gone(SDL_Window* window);
