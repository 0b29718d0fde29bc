#pragma once
// The display the show goes on: the one the user names in QVX_DISPLAY (1
// for the first, in the order QVX_DISPLAY=list prints them), else the
// primary one. SDL counts the displays from 0 and puts the primary first
// where the system names one (X11 with RandR, Windows).
#include <string>
#include <vector>

#include "picture/scale_mode.h"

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

// The user's choice as the program read it at start (intro/settings.h):
// the display's number as text and the scaling mode's name, each with
// whether one was made (none: the primary display, sharp). A display from
// the settings file that is gone since (the projector unplugged) gives way
// to the primary display with one line saying so, for a party show goes on;
// the same number in QVX_DISPLAY is refused.
void take_display_choice(const std::string& display, bool display_chosen, bool from_settings,
                         const std::string& scale, bool scale_chosen);

// Before SDL's video starts: the scaling mode into *scale, and the display's
// choice checked. False, with one line on standard error, when the display
// is neither a number nor "list", or the mode is none of the three.
bool read_display_choice(ScaleMode* scale);

// Once SDL's video has started: SDL's index of the chosen display. For a
// display that does not exist, one line saying so, how many there are and
// how to list them (the qvx-iv command where the program is the installed
// one, else QVX_DISPLAY=list), and -1. With QVX_DISPLAY=list, prints a line
// for each display on standard output and returns display_listed: the
// program then ends with status 0, as on a close request.
constexpr int display_listed = -2;
int chosen_display();
