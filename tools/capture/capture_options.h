#pragma once
// What a capture run was asked for on its command line.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct CaptureOptions {
  std::vector<std::pair<int64_t, int64_t>> frames;  // inclusive ranges of calls to write
  std::string out_dir = ".";
  std::vector<int64_t> escape_at;  // calls whose pump delivers an Escape
  int64_t close_at = 0;   // 0: never
  int64_t last = -1;      // end after this call; -1: derived from the others
  std::string wav_path;   // empty: no sound
  bool print_text = false;
};

extern CaptureOptions capture_options;

// Parses argv into capture_options; on error writes a message to `error`.
bool parse_capture_options(int argc, char** argv, std::string& error);
