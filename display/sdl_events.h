#pragma once
// The keys and close requests, which both intro presenters answer alike,
// and the pending events handed over one at a time.
#include <SDL.h>

// A key-down of Escape, auto-repeats included; with Alt held a key belongs
// to the system and is not Escape.
bool is_escape_key(const SDL_KeyboardEvent& key);

// Escape runs the exit sequence, every other key is swallowed, and a close
// (the window's, or SDL_QUIT) ends the process at once, with status 1 where
// the quit is the display going away (intro/ending.h). True when the event
// was one of them.
bool take_key_or_close(const SDL_Event& event);

// The next pending event into *event; false when none is left, and then a
// stop signal received since the first call closes, as a close request does.
bool next_event(SDL_Event* event);
