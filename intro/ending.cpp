#include "display/presenter.h"

#include "intro/driver.h"

namespace {
bool exit_running = false;  // the exit sequence runs at most once
}

void presenter_escape() {
  if (exit_running) return;
  exit_running = true;
  exit_sequence();
  display_close();
  end_process(0);
}

void presenter_close() {
  display_close();
  end_process(0);
}
