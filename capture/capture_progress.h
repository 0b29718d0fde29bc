#pragma once
// One line on standard error that a long capture updates in place: a bar,
// frames done of the total, the speed in frames a second and as a multiple of
// real time (60 frames a second), and the time left, cut to fit the
// terminal's width so that it never wraps. Shown only when standard error is
// a terminal and --quiet was not given.
#include <cstdint>
#include <string>

// Starts the clock for a run of `total` frames; `show` false keeps it silent.
void progress_start(int64_t total, bool show);
// Frame n is done.
void progress_frame(int64_t n);
// Ends the line; `summary`, when not empty, follows on a line of its own.
void progress_end(const std::string& summary);
// A PNG frame was written whole (and stays when the run is stopped).
void progress_frame_kept();
// The run was stopped by a signal: ends the line and says so, and that
// nothing was kept but the PNG frames written before. Safe in a signal
// handler.
void progress_stopped();

// The line for frame n of `total` after `seconds`, at most `columns` - 1
// characters (the last column would wrap on some terminals): the parts that
// do not fit are left out, the bar first shortened.
std::string progress_line(int64_t n, int64_t total, double seconds, int columns);
