#include "display/presenter.h"

#include "intro/driver.h"

namespace {
bool exit_running = false;  // the exit sequence runs at most once
bool at_once = false;       // Escape ends without the exit sequence
}

void escape_ends_at_once() { at_once = true; }

void presenter_escape() {
  if (exit_running) return;
  exit_running = true;
  if (!at_once) exit_sequence();
  display_close();
  end_process(0);
}

void presenter_close() {
  display_close();
  end_process(0);
}

void presenter_display_lost() { end_process_now(1); }
