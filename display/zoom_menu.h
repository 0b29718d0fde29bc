#pragma once
// The windowed program's pop-up menu: "Zoom 1 x 1", "Zoom 2 x 2", "Zoom 4 x 4".
// X11 has no system menu that a program can extend, so the presenter draws
// its own over the window's picture (never into the Frame). It opens with the
// right mouse button anywhere on the window, or with Alt+Space (first item
// highlighted); Up and Down move the highlight, Enter or a click on an item
// chooses it, Escape or a click elsewhere closes it and does nothing else.
// Positions are client-area pixels of the window, whatever the zoom.
#include <SDL.h>

#include <cstdint>

constexpr int32_t zoom_menu_item_count = 3;
// The system command id of each item, in menu order: 1025, 1026, 1028.
extern const int32_t zoom_menu_commands[zoom_menu_item_count];
// Each item's text, in menu order.
extern const char* const zoom_menu_texts[zoom_menu_item_count];

bool zoom_menu_is_open();
void zoom_menu_close();

// Whether the menu takes this event: every key and mouse event while it is
// open, and the right button or Alt+Space that opens it.
bool zoom_menu_takes(const SDL_Event& event);

// Handles an event the menu takes, in a client area of the given size (the
// menu opens inside it). Returns the chosen item's command id, or 0.
int32_t zoom_menu_input(const SDL_Event& event, int32_t area_width, int32_t area_height);

// The item at a client-area point, or -1 (outside the menu or on its border).
int32_t zoom_menu_item_at(int32_t x, int32_t y);
// The highlighted item, or -1.
int32_t zoom_menu_highlight();

// Where the open menu lies in the client area; empty when it is closed.
SDL_Rect zoom_menu_rect();

// Draws the open menu onto a surface whose top-left pixel is the client
// area's (origin_x, origin_y): the window's own surface, over the picture,
// with origin 0, 0, or a surface of the menu's own size at its corner.
void zoom_menu_draw(SDL_Surface* surface, int32_t origin_x, int32_t origin_y);
