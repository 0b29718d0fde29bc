#pragma once
// The graphics card's way of showing frames, for both SDL presenters: the
// frame goes into a streaming texture that the card scales onto the window,
// and a present can wait for the vertical blank. Without a card (a virtual X
// server, a remote desktop) SDL's software stand-ins would cost a large share
// of a core, so the presenters then draw into the window's own surface and
// this path stays unused. A card may lose the texture or the whole device
// (SDL's reset events); what was lost is made again on the next frame.
#include <SDL.h>

#include <cstdint>

#include "picture/row_converters.h"

// Makes a renderer for the window. True when it draws through a graphics card
// rather than SDL's software renderer or a software OpenGL; otherwise no
// renderer is kept and the card path is not used. Made before anything else
// is done with the window: making a renderer may give the window another
// visual, and so another pixel format.
bool card_start(SDL_Window* window);

// Whether card_start found a card and the card path is used.
bool card_in_use();

// Makes the streaming texture: width x height pixels, the window's format.
bool card_make_texture(Uint32 format, int32_t width, int32_t height);

// Whether the renderer can switch waiting for the vertical blank on and off;
// leaves it off.
bool card_can_vsync();

// Takes SDL's reset events; true when the event was one.
bool card_take_event(const SDL_Event& event);

// Converts the frame into the texture, making again what the card lost.
// False when the texture could not be had or locked.
bool card_upload(RowConverter converter, const uint32_t* frame);

// Whether the texture holds a frame that can be shown again (a window
// uncovered while no new frames come).
bool card_has_frame();

// Makes the next presents wait for the vertical blank, or not.
void card_set_vsync(bool vsync);

// Copies the texture onto the part of the window that place_in gives for its
// size, black around it, lets draw_over (or nullptr) draw on top, and
// presents. Nearest neighbour; `sharp` where the place is no whole multiple
// of the texture: nearest up to the next whole multiple at or above the
// place, in a texture the card draws into, and from there linear down onto
// the place, so that every frame pixel's inside stays even and only the
// boundaries blend. A card that cannot draw into a texture scales by nearest
// neighbour, having said so once on standard error.
void card_show(SDL_Rect (*place_in)(int width, int height),
               void (*draw_over)(SDL_Renderer* renderer), bool sharp);

// Lets go of the texture and the renderer; safe when there are none.
void card_stop();
