#include "intro/ending.h"

#include "display/presenter.h"
#include "intro/driver.h"

namespace {
bool exit_running = false;  // the exit sequence runs at most once
bool at_once = false;       // Escape ends without the exit sequence
}

void escape_ends_at_once() { at_once = true; }

void end_on_escape() {
  if (exit_running) return;
  exit_running = true;
  if (!at_once) exit_sequence();
  display_close();
  end_process(0);
}

void end_on_close() {
  display_close();
  end_process(0);
}
