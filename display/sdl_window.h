#pragma once
// The program's one SDL window and everything that lives as long as it: the
// graphics card's renderer and textures (display/sdl_card.h) or the window's
// own surface with what it keeps (display/sdl_surface.h), the window's pixel
// format and the 60-a-second pace. The programs (full screen, windowed,
// setup) make their own choices and hand them down as data: where the window
// goes and how the picture fills it at open, the frame and what lies over it
// at each present. Nothing here calls back up into a program.
#include <SDL.h>

#include <cstdint>

#include "picture/scale_mode.h"

// How the window is made.
struct WindowPlan {
  const char* title;
  SDL_Rect rect;  // where, and how large
  Uint32 flags;   // SDL_CreateWindow's
  // Switched to full screen before anything is drawn, and shown: in `mode`
  // where one is given and the switch works, else on the desktop's own mode.
  bool full_screen;
  const SDL_DisplayMode* mode;
  PictureFit fit;  // how the frame fills the window
};

// Makes the window as planned, its icon set, with a renderer through a
// graphics card where there is one, else on the window's own surface; reads
// the window's pixel format and starts the pace. False, with one line on
// standard error saying why (display_failure), when a step fails; what was
// made stays for window_close.
bool window_open(const WindowPlan& plan);

// The window, for the program's own calls on it (placing it, its cursor, its
// system menu); nullptr when there is none.
SDL_Window* window_handle();

// What lies over the picture at one present: a picture the program drew
// into the surface window_over_picture gave, at its place in window
// coordinates; nullptr for nothing.
struct WindowOver {
  SDL_Surface* picture;
  SDL_Rect at;
};

// A width x height surface in the format the window shows (kept while the
// size stays), for the program to draw what lies over the picture into;
// nullptr when it cannot be had.
SDL_Surface* window_over_picture(int width, int height);

// Takes what an event means for the window itself: the card's resets, the
// window uncovered (the last frame shown again, whole), the screens or the
// window's place changed. True when the event was the card's alone; the
// program sees every other one too.
bool window_take_event(const SDL_Event& event);

// Shows the frame, `over` on top, at the pace. 1 when shown; 0 when the
// frame could not be taken (the card's texture could not be had), which
// still takes its 1/60 s.
int32_t window_present(const uint32_t* frame, const WindowOver& over);

// The window moved to another display: the pace follows its refresh rate.
void window_follow_display();

// The next present sends the whole window (it was hidden meanwhile).
void window_send_whole();

// Where the window is and how the picture lies in it, for the test
// picture's notes.
struct WindowFacts {
  int display;         // SDL's index
  int width, height;   // the window's size
  bool full_screen;
  Place place;         // the picture's, in the window
  ScaleMode mode;
};
WindowFacts window_facts();

// Lets go of everything and destroys the window; safe when there is none
// and after a failed open.
void window_close();
