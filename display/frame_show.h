#pragma once
// Showing the driver's frames on a presenter's window: with a graphics card
// (display/sdl_card.h) through the card's texture, without one scaled by our
// own copy onto the window's own surface. The presenter says where the
// picture goes and what is drawn over it; which of the two ways is used is
// decided here.
#include <SDL.h>

#include <cstdint>

#include "picture/row_converters.h"
#include "picture/scale_mode.h"

// The converter for the window's pixel format (storage size in bits, so a
// 5-5-5 format counts 16, and the red, green and blue masks), or nullptr when
// none handles it or the format is not plain RGB, with SDL's error naming the
// format. The SDL format found is stored in *format.
RowConverter converter_for_window(SDL_Window* window, Uint32* format);

// Where each frame goes: with a card into the card's texture; without one it
// is read straight from the driver's Frame when shown, so the last frame
// given is kept.
struct FramePicture {
  RowConverter converter;  // for the window's pixel format
  Uint32 format;           // that format
  const uint32_t* frame;   // without a card: the frame last given
  int32_t width, height;   // the frame's, in pixels
  ScaleMode mode;          // how it fills a place of another size
};

// Makes the picture for width x height frames, scaled in `mode`, once the
// window's format is settled, and starts the pace (on the vertical blank only with a card).
// False when it could not be made, with SDL's error saying why.
bool start_picture(SDL_Window* window, int32_t width, int32_t height, ScaleMode mode,
                   FramePicture* picture);

// Takes the frame: converted into the card's texture, or kept for
// show_frame. False when the texture could not be had or locked.
bool take_frame(FramePicture* picture, const uint32_t* frame);

// Whether a frame has been taken that can be shown again (a window
// uncovered while no new frames come).
bool frame_can_show_again(const FramePicture& picture);

// What a presenter draws over the picture, or nullptr: on the window's
// surface, or through the card's renderer.
struct DrawOver {
  void (*on_surface)(SDL_Surface* surface);
  void (*with_card)(SDL_Renderer* renderer);
};

// Shows the last frame taken on the part of the window that place_in gives
// for its size, scaled in the picture's mode (a card comes near `sharp` its
// own way: display/sdl_card.h), black around it, then draws `over` on top (with a
// card, presenting waits for the vertical blank as card_set_vsync last
// said). Without a card, where
// the platform says where the window is, only the part of it that lies on a
// screen is drawn; on Wayland the whole window is, and the compositor clips.
// Only the rows of the picture that changed since the last time are drawn
// and sent (all of it after something drawn over, which covers some of it),
// unless the window was `exposed` or its surface is new: then the whole of
// it is.
void show_frame(SDL_Window* window, const FramePicture& picture,
                SDL_Rect (*place_in)(int width, int height), const DrawOver& over, bool exposed);
