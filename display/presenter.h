#pragma once
// The presenter contract: the only way the driver meets the display. Each
// program is built with exactly one presenter.
#include <cstdint>

// Opens the display for a width x height Frame. 1 on success, 0 on failure
// (what was made stays; the driver then ends the program).
[[nodiscard]] int32_t display_open(const char* title, int32_t width, int32_t height);

// Takes every pending window event (Escape and a close end the process
// from inside, intro/ending.h), then shows the Frame. 1 when shown or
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
