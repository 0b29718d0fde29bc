#pragma once
// The window's own system menu, where the system has one that a program can
// extend (Windows): the zoom items (display/zoom_menu.h) are appended to it,
// and the zoom commands that reach the window are handed on. Elsewhere the
// windowed presenter draws its own menu.
#include <SDL.h>

#include <cstdint>

// Appends the zoom items to the window's system menu and passes every system
// command with an id from 0x400 to 0x40F to `command`, whether chosen from
// the menu or sent by another program. False where the system has no such
// menu.
bool system_menu_attach(SDL_Window* window, void (*command)(int32_t id));
