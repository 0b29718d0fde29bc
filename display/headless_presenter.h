#pragma once
// A presenter that shows nothing, for running the show without a window: the
// tests, the fuzzer and the benchmark. Every call is counted; hooks run in
// the message pump of each call (where Escape or a close would arrive) and
// where a frame would be shown.
#include <cstdint>
#include <functional>

extern int64_t headless_present_calls;                        // display_present calls so far
extern std::function<void(int64_t call)> headless_pump_hook;  // runs first in each call
extern std::function<void(int64_t call)> headless_show_hook;  // runs when a frame is shown
