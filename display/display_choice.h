#pragma once
// The display the show goes on: the one the user names in QVX_DISPLAY (1
// for the first, in the order QVX_DISPLAY=list prints them), else the
// primary one. SDL counts the displays from 0 and puts the primary first
// where the system names one (X11 with RandR, Windows).
#include <string>
#include <vector>

// A display as SDL lists it, once its video has started.
struct DisplayFacts {
  std::string name;             // empty when it has none
  int x, y, width, height;      // its place on the desktop
  int mode_width, mode_height;  // its desktop mode, pixels
  int refresh_hz;     // 0 when unknown
  bool primary;       // a Wayland compositor names none
};

// Every display, in SDL's order (QVX_DISPLAY's, from 1).
std::vector<DisplayFacts> displays_now();

// A display kept in the settings file, taken where QVX_DISPLAY is not set:
// one that is gone since (the projector unplugged) gives way to the primary
// display with one line saying so, for a party show goes on. Call it before
// read_display_choice; `number` counts from 1.
void offer_saved_display(long number);

// Reads QVX_DISPLAY before SDL's video starts. False, with one line on
// standard error, when it is neither a number nor "list".
bool read_display_choice();

// Once SDL's video has started: SDL's index of the chosen display. For a
// display that does not exist, one line saying so and how many there are,
// and -1. With QVX_DISPLAY=list, prints a line for each display on standard
// output and returns display_listed: the program then ends with status 0,
// as on a close request.
constexpr int display_listed = -2;
int chosen_display();
