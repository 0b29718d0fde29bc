#include "display/sdl_events.h"

#include "display/display_lost.h"
#include "display/process_guard.h"
#include "display/sdl_window.h"
#include "intro/ending.h"

bool is_escape_key(const SDL_KeyboardEvent& key) {
  return key.keysym.sym == SDLK_ESCAPE && (key.keysym.mod & KMOD_ALT) == 0;
}

bool take_key_or_close(const SDL_Event& event) {
  if (event.type == SDL_QUIT ||
      (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
    // SDL reports a compositor that went away as a quit event.
    end_if_compositor_gone(window_handle());
    end_on_close();
  }
  if (event.type != SDL_KEYDOWN) return false;
  if (is_escape_key(event.key)) end_on_escape();
  return true;
}

bool next_event(SDL_Event* event) {
  guard_take_signals();
  if (SDL_PollEvent(event)) return true;
  // A stop signal is a close request, taken after the window's own events.
  if (guard_close_requested()) end_on_close();
  return false;
}
