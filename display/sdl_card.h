#pragma once
// Showing frames through a graphics card: the frame goes into a streaming
// texture that the card scales onto the window, and a present can wait for
// the vertical blank. Without a card (a virtual X server, a remote desktop)
// SDL's software stand-ins would cost a large share of a core, so the window
// is then drawn by our own copy (display/sdl_surface.h) and this path stays
// unused. A card may lose the texture or the whole device (SDL's reset
// events); what was lost is made again on the next frame.
#include <SDL.h>

#include <cstdint>

#include "picture/row_converters.h"

// Everything the card holds for one window.
struct Card {
  SDL_Window* window;
  SDL_Renderer* renderer;
  SDL_Texture* texture;  // streaming, in the window's own pixel format
  Uint32 texture_format;
  int32_t texture_width, texture_height;  // pixels: the frame's
  // Sharp: the texture at a whole multiple, which the card draws into and
  // scales down from with linear filtering; made for `enlarged_factor`.
  SDL_Texture* enlarged;
  int32_t enlarged_factor;
  bool enlarged_refused;  // the card cannot draw into a texture: nearest, said once
  // What lies over the picture (the windowed program's menu), at its size.
  SDL_Texture* over;
  int32_t over_width, over_height;
  bool vsync_on;       // the renderer's present waits for the blank
  bool has_frame;      // the texture holds a converted frame
  bool in_use;         // a card was found; stays so through a lost device
  bool textures_lost;  // set by the reset events; mended on the next frame
  bool device_lost;
};

// Makes a renderer for the window. True when it draws through a graphics card
// rather than SDL's software renderer or a software OpenGL; otherwise no
// renderer is kept and the card path is not used. Made before anything else
// is drawn in the window: making a renderer may give the window another
// visual, and so another pixel format.
bool card_start(Card& card, SDL_Window* window);

// Makes the streaming texture: width x height pixels, the window's format.
bool card_make_texture(Card& card, Uint32 format, int32_t width, int32_t height);

// Whether the renderer can switch waiting for the vertical blank on and off;
// leaves it off.
bool card_can_vsync(Card& card);

// Takes SDL's reset events; true when the event was one.
bool card_take_event(Card& card, const SDL_Event& event);

// Converts the frame into the texture, making again what the card lost.
// False when the texture could not be had or locked.
bool card_upload(Card& card, RowConverter converter, const uint32_t* frame);

// Whether the texture holds a frame that can be shown again (a window
// uncovered while no new frames come).
bool card_has_frame(const Card& card);

// Makes the next presents wait for the vertical blank, or not.
void card_set_vsync(Card& card, bool vsync);

// Copies the texture onto `place` of the renderer's output, black around it,
// `over` (ARGB, or nullptr) on top at `over_at` in window coordinates, and
// presents. Nearest neighbour; `sharp` where the place is no whole multiple
// of the texture: nearest up to the next whole multiple at or above the
// place, in a texture the card draws into, and from there linear down onto
// the place, so that every frame pixel's inside stays even and only the
// boundaries blend. A card that cannot draw into a texture scales by nearest
// neighbour, having said so once on standard error.
void card_show(Card& card, const SDL_Rect& place, bool sharp, SDL_Surface* over,
               const SDL_Rect& over_at);

// The renderer's output in pixels (more than the window's size on a
// high-density output).
void card_output_size(const Card& card, int* width, int* height);

// Lets go of the textures and the renderer; safe when there are none.
void card_stop(Card& card);
