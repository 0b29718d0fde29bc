/*
 * Implements the display functions without a window: opening and presenting return 1, and the
 * frame is never read.
 */
#include "display/headless_presenter.h"

#include "display/presenter.h"

int64_t headless_present_calls = 0;
std::function<void(int64_t)> headless_pump_hook;
std::function<void(int64_t)> headless_show_hook;

int32_t display_open(const char*, int32_t, int32_t) { return 1; }

int32_t display_present(const uint32_t*) {
  // Both hooks get this copy, 1 on the first call, even if the pump hook changes the counter.
  int64_t call = ++headless_present_calls;
  // An empty std::function throws when called, so unset hooks are skipped.
  if (headless_pump_hook) headless_pump_hook(call);
  if (headless_show_hook) headless_show_hook(call);
  return 1;
}

bool display_in_view() { return true; }

void display_close() {}

void display_report(const char*) {}
