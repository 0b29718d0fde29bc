// Where the process has no POSIX signals (Windows): the window system's calls
// return on their own, and Ctrl-C in a console ends the process, as the C
// runtime does by default.
#include "display/process_guard.h"

void guard_wait_begin() {}

void guard_wait_message(const char*) {}

void guard_wait_end() {}

void guard_take_signals() {}

bool guard_close_requested() { return false; }
