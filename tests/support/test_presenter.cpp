/*
 * Stands in for the display without showing anything, and numbers the display_present calls from
 * 1.
 */
#include "tests/support/test_presenter.h"

#include "display/presenter.h"

int64_t test_present_calls = 0;
std::function<void(int64_t)> test_pump_hook;
std::function<void(int64_t)> test_show_hook;

int32_t display_open(const char*, int32_t, int32_t) { return 1; }

int32_t display_present(const uint32_t*) {
  int64_t call = ++test_present_calls;
  // Calling an empty std::function throws, hence both tests.
  if (test_pump_hook) test_pump_hook(call);
  if (test_show_hook) test_show_hook(call);
  return 1;
}

void display_close() {}

void display_report(const char*) {}
