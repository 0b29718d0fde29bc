#pragma once
// What the two SDL presenters share: SDL's video start-up, the converter for
// a window's pixel format, the event pump, the 60-frames-a-second pace, the
// window's icon and class name, the frame conversion into locked pixels, the
// scaled copy onto the window's own surface and the message box.
#include <SDL.h>

#include <cstdint>

#include "display/row_converters.h"

// Starts SDL's video subsystem; false when there is no display. Sets the X11
// class name to the title before any window exists, and the hints for how
// pictures are scaled (nearest neighbour) and where a window surface lies.
// From here until window_ready (or display_failure) the start-up waits for
// its window at most window_wait_seconds (display/process_guard.h); a lost
// display ends the process with status 1 and one line saying so.
bool sdl_video_start(const char* title);

// The presenter's window is shown and ready for frames: the wait's limit is
// off.
void window_ready(SDL_Window* window);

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

// The converter for the window's pixel format (storage size in bits, so a
// 5-5-5 format counts 16, and the red, green and blue masks), or nullptr when
// none handles it or the format is not plain RGB, with SDL's error naming the
// format. The SDL format found is stored in *format.
RowConverter converter_for_window(SDL_Window* window, Uint32* format);

// Says on standard error, in one line, that no display could be opened and
// SDL's reason why (no message box: there is no display to show one on).
// Returns 0, display_open's result for that.
int32_t display_failure();

// A key-down of Escape, auto-repeats included; with Alt held a key belongs
// to the system and is not Escape.
bool is_escape_key(const SDL_KeyboardEvent& key);

// The keys and the close requests, which both presenters answer alike:
// Escape runs the exit sequence, every other key is swallowed, and a close
// (the window's, or SDL_QUIT) ends the process at once, with status 1 where
// the quit is the display going away. True when the event was one of them.
bool take_key_or_close(const SDL_Event& event);

// Hands every pending event to window_proc, until none is left; then a stop
// signal received since the first pump closes, as a close request does.
void pump_events(void (*window_proc)(const SDL_Event& event));

// Starts the pace for the display that holds the window (display/pacing.h):
// on the vertical blank where it refreshes at 60 Hz and the presenter can
// wait for the blank (can_vsync), on a monotonic clock otherwise.
void pace_begin(SDL_Window* window, bool can_vsync);

// Presents the frame through `present` (which waits for the vertical blank
// when asked to) and waits until the next frame is due.
void present_paced(void (*present)(bool vsync));

// For a frame that could not be shown: it still takes its 1/60 s, so a
// display that stays broken cannot make the show race unseen. Returns 0,
// display_present's result for a dropped frame.
int32_t drop_frame();

// Sets the window's 32 x 32, 16-colour icon.
void set_window_icon(SDL_Window* window);

// Where each frame goes: with a graphics card (display/sdl_card.h) into the
// card's texture; without one it is read straight from the driver's Frame
// when shown, so the last frame given is kept.
struct FramePicture {
  RowConverter converter;  // for the window's pixel format
  Uint32 format;           // that format
  const uint32_t* frame;   // without a card: the frame last given
  int32_t width, height;   // the frame's, in pixels
};

// Makes the picture for width x height frames once the window's format is
// settled, and starts the pace (on the vertical blank only with a card).
// False when it could not be made, with SDL's error saying why.
bool start_picture(SDL_Window* window, int32_t width, int32_t height, FramePicture* picture);

// Takes the frame: converted into the card's texture, or kept for
// show_on_window. False when the texture could not be had or locked.
bool take_frame(FramePicture* picture, const uint32_t* frame);

// Shows the frame on the window's own surface, scaled (nearest neighbour)
// onto the part that place_in gives for the surface's size and converted on
// the way, black around it; draw_over (or nullptr) then draws on top. Where
// the platform says where the window is, only the part of it that lies on a
// screen is drawn; on Wayland the whole window is, and the compositor clips.
// Only the rows of the picture that changed since the last time are drawn
// and sent (all of it after a draw_over, which covers some of it), unless
// the window was exposed or its surface is new: then the whole of it is.
void show_on_window(SDL_Window* window, const FramePicture& picture,
                    SDL_Rect (*place_in)(int width, int height),
                    void (*draw_over)(SDL_Surface* surface), bool exposed);

// Shows the message in a modal box titled "QVX IV Invitation" where a display
// is available (it returns once the user dismisses it); nothing otherwise.
void show_message(const char* message);

// The end of the presenter's use of SDL video, just before the process ends;
// safe when it never started. The subsystem itself is left to the process
// exit: quitting it unloads the X libraries, whose own remaining allocations
// would then read as leaks. Destroying the window has already restored the
// desktop's display mode.
void sdl_video_stop();
