#pragma once
// The 60-frames-a-second pace (picture/pace.h) on SDL's clock, for the
// window module: the vertical blank where the display allows, a clock wait
// otherwise, and the time a frame that could not be shown still takes.
#include <SDL.h>

#include <cstdint>

// Starts the pace for the display that holds the window: on the vertical
// blank where it refreshes at 60 Hz and the window can wait for the blank
// (can_vsync), on a monotonic clock otherwise.
void sdl_pace_start(SDL_Window* window, bool can_vsync);

// Presents the frame through `present` (which waits for the vertical blank
// when asked to) and waits until the next frame is due.
void sdl_pace_present(void (*present)(bool vsync));

// For a frame that could not be shown: it still takes its 1/60 s, so a
// display that stays broken cannot make the show race unseen.
void sdl_pace_drop();
