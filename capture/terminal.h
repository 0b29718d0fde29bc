#pragma once
// The terminal that standard error shows on, for the progress line; each
// system has its own file (terminal_posix.cpp, terminal_windows.cpp).
#include <cstddef>

// Its width in columns; 80 when it does not say.
int terminal_columns();

// Writes `size` bytes to standard error unbuffered; safe in a signal handler.
void terminal_write(const char* text, size_t size);
