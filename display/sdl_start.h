#pragma once
// SDL's video start-up and end for every SDL program: the driver in use,
// the wait for the window with its limit, the line for a display that could
// not be opened, and the message box.
#include <SDL.h>

#include <cstdint>

// Starts SDL's video subsystem; false when there is no display. Sets the X11
// class name to the title before any window exists, and the hints for how
// pictures are scaled (nearest neighbour) and where a window surface lies.
// From here until window_ready (or display_failure) the start-up waits for
// its window at most window_wait_seconds (display/process_guard.h); a lost
// display ends the process with status 1 and one line saying so.
bool sdl_video_start(const char* title);

// The program's window is shown and ready for frames: the wait's limit is
// off.
void window_ready();

// Whether the windows are a Wayland compositor's (SDL's Wayland video
// driver). There a program cannot learn or choose where its window is (SDL
// reports the position it last asked for), and a window is shown only once
// it has been drawn.
bool on_wayland();

// Whether the display modes that SDL lists other than the desktop's are
// real. A Wayland compositor switches none: natively, and through Xwayland
// for X programs, a smaller mode is the compositor stretching the window
// over the output, smoothed, whatever its aspect.
bool display_modes_real();

// Says on standard error, in one line, that no display could be opened and
// SDL's reason why (no message box: there is no display to show one on).
// Returns 0, display_open's result for that.
int32_t display_failure();

// Sets the window's 32 x 32, 16-colour icon (display/icon.cpp).
void set_window_icon(SDL_Window* window);

// Shows the message in a modal box titled "QVX IV Invitation" where a display
// is available (it returns once the user dismisses it); nothing otherwise.
void show_message(const char* message);

// The end of the presenter's use of SDL video, just before the process ends;
// safe when it never started. The subsystem itself is left to the process
// exit: quitting it unloads the X libraries, whose own remaining allocations
// would then read as leaks. Destroying the window has already restored the
// desktop's display mode.
void sdl_video_stop();
