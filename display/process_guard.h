#pragma once
// Keeps the process answerable while it depends on the window system: Ctrl-C,
// SIGTERM and SIGHUP end it in every phase, and the wait for the window at
// start-up has a limit.
//
// Until the show's first pump of events the three signals keep their default
// action: the process dies of the signal (a shell sees 128 + the signal: 130
// for Ctrl-C, 143 for SIGTERM, 129 for SIGHUP), whatever it waits for, a
// message box included. SDL is told to leave them alone (SDL's own handlers
// only queue a quit event, which nothing reads before the first frame).
// From the first pump on they are close requests, as the window's close
// button is: the next pump takes one (guard_close_requested) and the show
// ends with status 0. A request not taken within a second (the show stuck in
// the window system), or a second signal, ends the process at once.
#include <cstdint>

// How long the start-up waits for its window, from the start of the video
// subsystem to a window shown and ready for frames. Generous: a Wayland
// compositor may start its X server only when the first X client connects,
// and a busy machine takes seconds for that.
constexpr int32_t window_wait_seconds = 10;

// The line that ends a wait that ran out (copied); may change while it runs.
void guard_wait_message(const char* message);

// Starts the limit on the wait for the window: unless guard_wait_end comes
// first, the process ends after window_wait_seconds with status 1 and the
// wait's message as one line on standard error. From here on a write to a
// window system that is gone is an error, not SIGPIPE.
void guard_wait_begin();

// The window is there: the limit is off.
void guard_wait_end();

// From now on SIGINT, SIGTERM and SIGHUP ask for a close; safe to call again.
void guard_take_signals();

// Whether a signal has asked for a close since guard_take_signals; when it
// has, the back-stop is off and the caller closes.
bool guard_close_requested();
