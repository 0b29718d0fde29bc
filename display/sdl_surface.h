#pragma once
// Showing frames on the window's own surface, scaled by our own copy
// (picture/): the way without a graphics card. Only what the frame step drew
// since the frame last shown is drawn and sent, and only the part of the
// window that lies on a screen.
#include <SDL.h>

#include <cstdint>

#include "picture/nearest_scale.h"
#include "picture/row_converters.h"
#include "picture/scale_mode.h"

// What the window's surface holds, kept from one frame to the next.
struct SurfacePicture {
  // The surface whose black surround is drawn, at its size.
  SDL_Surface* surface;
  int width, height;
  // What its picture was last drawn for, and whether it holds that frame
  // whole (not when something was drawn over it, which must be drawn over
  // again, or when it could not be drawn).
  void* pixels;
  SDL_Rect place, drawn;
  RowConverter converter;
  bool holds_frame;
  // On a surface whose format we have no converter for, the picture is
  // scaled into `staged`, in the Frame's own format at the place's size,
  // which SDL then converts onto the surface.
  SDL_Surface* staged;
  // The screens' bounding box, read again after a display or the window
  // changed; empty when unknown.
  SDL_Rect screens;
  bool screens_read;
};

// One frame to show: the frame, how it fills the window, what lies over it.
struct SurfaceFrame {
  const uint32_t* frame;
  PictureFit fit;
  RowConverter converter;  // for the window's pixel format
  Uint32 format;           // that format
  SDL_Surface* over;       // in the surface's format, or nullptr
  SDL_Rect over_at;        // where it lies, in window coordinates
  bool whole;              // the window was uncovered: all of it is sent
  // Where the frame changed since the frame last given, or nullptr: all of it.
  const ChangedColumns* changed;
};

// Draws the frame onto the window's surface on its place for the surface's
// size, scaled in the fit's mode, black around it, `over` on top, and sends
// what changed. Where the platform says where the window is, only the part
// of it that lies on a screen is drawn; on Wayland the whole window is, and
// the compositor clips.
void surface_show(SurfacePicture& shown, SDL_Window* window, const SurfaceFrame& frame);

// The screens or the window's place changed: the visible part is read again.
void surface_screens_changed(SurfacePicture& shown);

// Lets go of what it keeps.
void surface_stop(SurfacePicture& shown);
