#pragma once
// What the two SDL presenters share: SDL's video start-up, the converter for
// a window's pixel format, the event pump, the 60-frames-a-second pace, the
// window's icon and class name, the frame conversion into locked pixels and
// the message box.
#include <SDL.h>

#include <cstdint>

#include "display/row_converters.h"

// Starts SDL's video subsystem; false when there is no display. Sets the X11
// class name to the title before any window exists.
bool sdl_video_start(const char* title);

// The converter for the window's pixel format (storage size in bits, so a
// 5-5-5 format counts 16, and the red, green and blue masks), or nullptr when
// none handles it or the format is not plain RGB. The SDL format found is
// stored in *format.
RowConverter converter_for_window(SDL_Window* window, Uint32* format);

// A key-down of Escape, auto-repeats included; with Alt held a key belongs
// to the system and is not Escape.
bool is_escape_key(const SDL_KeyboardEvent& key);

// Hands every pending event to window_proc, until none is left.
void pump_events(void (*window_proc)(const SDL_Event& event));

// Waits for the next 1/60 s deadline on a monotonic clock; deadlines advance
// by exactly 1/60 s so the pace never drifts; a frame a little late is made
// up by shorter waits. A frame more than a frame late (after a pause, a
// skipped stretch or a slow machine) returns at once and starts the pace
// again from there, rather than hurrying the frames after it.
void pace_frame();

// For a frame that could not be shown: it still takes its 1/60 s, so a
// display that stays broken cannot make the show race unseen. Returns 0,
// display_present's result for a dropped frame.
int32_t drop_frame();

// Sets the window's 32 x 32, 16-colour icon.
void set_window_icon(SDL_Window* window);

// Converts every row of a width x height frame into pixels with the given pitch.
void convert_frame(RowConverter converter, const uint32_t* frame, int32_t width, int32_t height,
                   uint8_t* pixels, int pitch);

// Shows the message in a modal box titled "QVX IV Invitation" where a display
// is available (it returns once the user dismisses it); nothing otherwise.
void show_message(const char* message);

// The end of the presenter's use of SDL video, just before the process ends;
// safe when it never started. The subsystem itself is left to the process
// exit: quitting it unloads the X libraries, whose own remaining allocations
// would then read as leaks. Destroying the window has already restored the
// desktop's display mode.
void sdl_video_stop();
