#pragma once
// One line on standard error that a long capture updates in place: a bar,
// frames done of the total, the speed in frames a second and as a multiple of
// real time (60 frames a second), and the time left. Shown only when standard
// error is a terminal and --quiet was not given.
#include <cstdint>
#include <string>

// Starts the clock for a run of `total` frames; `show` false keeps it silent.
void progress_start(int64_t total, bool show);
// Frame n is done.
void progress_frame(int64_t n);
// Ends the line; `summary`, when not empty, follows on a line of its own.
void progress_end(const std::string& summary);
