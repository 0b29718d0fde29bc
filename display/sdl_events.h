#pragma once
// The keys and close requests, which both SDL presenters answer alike, and
// the event pump that hands the rest to the presenter's own window procedure.
#include <SDL.h>

// A key-down of Escape, auto-repeats included; with Alt held a key belongs
// to the system and is not Escape.
bool is_escape_key(const SDL_KeyboardEvent& key);

// Escape runs the exit sequence, every other key is swallowed, and a close
// (the window's, or SDL_QUIT) ends the process at once, with status 1 where
// the quit is the display going away. True when the event was one of them.
bool take_key_or_close(const SDL_Event& event);

// Hands every pending event to window_proc, until none is left; then a stop
// signal received since the first pump closes, as a close request does.
void pump_events(void (*window_proc)(const SDL_Event& event));
