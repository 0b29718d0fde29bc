#include "display/sdl_events.h"

#include "display/display_lost.h"
#include "display/presenter.h"
#include "display/process_guard.h"

bool is_escape_key(const SDL_KeyboardEvent& key) {
  return key.keysym.sym == SDLK_ESCAPE && (key.keysym.mod & KMOD_ALT) == 0;
}

bool take_key_or_close(const SDL_Event& event) {
  if (event.type == SDL_QUIT ||
      (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)) {
    // SDL reports a compositor that went away as a quit event.
    end_if_compositor_gone();
    presenter_close();
  }
  if (event.type != SDL_KEYDOWN) return false;
  if (is_escape_key(event.key)) presenter_escape();
  return true;
}

void pump_events(void (*window_proc)(const SDL_Event& event)) {
  guard_take_signals();
  SDL_Event event;
  while (SDL_PollEvent(&event)) window_proc(event);
  // A stop signal is a close request, taken after the window's own events.
  if (guard_close_requested()) presenter_close();
}
