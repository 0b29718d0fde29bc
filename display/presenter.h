#pragma once
// The presenter contract: the only way the driver meets the display. Each
// program is built with exactly one presenter.
#include <cstdint>

// Opens the display for a width x height Frame. 1 on success, 0 on failure
// (what was made stays; the driver then ends the program).
[[nodiscard]] int32_t display_open(const char* title, int32_t width, int32_t height);

// Pumps every pending window event through the window procedure (Escape and
// close end the process from inside), then shows the Frame. 1 when shown or
// skipped while inactive, 0 when the picture could not be locked.
int32_t display_present(const uint32_t* frame);

// Whether the show is in view, its sound paced by the frames: the driver
// advances the sound by one frame before each display_present only then. A
// full screen that lost the focus or is minimised runs unpaced, and its sound
// output renders the music itself meanwhile.
bool display_in_view();

// Releases what exists and destroys the window; safe after a partial open.
void display_close();

// Shows a fatal message to the user where a display is available.
void display_report(const char* message);

// The paths every window procedure shares, which the driver provides
// (intro/ending.cpp). Escape runs the exit sequence once (a further Escape
// while it runs is ignored), then closes and ends with 0; a close request
// ends at once with 0.
void presenter_escape();
[[noreturn]] void presenter_close();
// The display is gone: the sound stopped, status 1 at once, without the exit
// handlers, which would still talk to the display.
[[noreturn]] void presenter_display_lost();
