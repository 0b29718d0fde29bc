/*
 * Reads the console window's inclusive column edges, so 0 to 119 gives 120, and writes to
 * descriptor 2.
 */
#include <io.h>
#include <windows.h>

#include "capture/terminal.h"

int terminal_columns() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(GetStdHandle(STD_ERROR_HANDLE), &info))
    return info.srWindow.Right - info.srWindow.Left + 1;
  return 80;
}

void terminal_write(const char* text, size_t size) { _write(2, text, static_cast<unsigned>(size)); }
