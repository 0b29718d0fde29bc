#pragma once
// A presenter for in-process tests: no window, every frame counted, and a
// hook that runs in the message pump of each call (where Escape or a close
// would arrive).
#include <cstdint>
#include <functional>

extern int64_t test_present_calls;                        // display_present calls so far
extern std::function<void(int64_t call)> test_pump_hook;  // runs first in each call
extern std::function<void(int64_t call)> test_show_hook;  // runs when a frame is shown
