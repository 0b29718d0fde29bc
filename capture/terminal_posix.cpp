/*
 * Both calls go straight to the kernel on the standard error descriptor, with no stdio buffer
 * between.
 */
#include <sys/ioctl.h>
#include <unistd.h>

#include "capture/terminal.h"

int terminal_columns() {
  winsize size{};
  if (ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

void terminal_write(const char* text, size_t size) {
  if (write(STDERR_FILENO, text, size) < 0) {
    // Nothing more can be said.
  }
}
