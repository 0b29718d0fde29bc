#pragma once
// What a capture run was asked for on its command line.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Frame numbers (calls of display_present) larger than this are refused:
// 10,000,000 frames are 46 hours of the show.
constexpr int64_t largest_frame_number = 10'000'000;
// At most this many PNG frames in one run (27 minutes of the show).
constexpr int64_t most_png_frames = 100'000;
// --scale runs from 1 to this; --size may ask for at most 7680 x 4320.
constexpr int32_t largest_scale = 6;

struct CaptureOptions {
  std::vector<std::pair<int64_t, int64_t>> frames;  // inclusive ranges of calls to write
  std::string out_dir = ".";
  std::string data_path;           // empty: ./data.qvx, else the installed one
  std::vector<int64_t> escape_at;  // calls whose pump delivers an Escape
  int64_t close_at = 0;            // 0: never
  int64_t last = -1;               // end after this call; -1: derived from the others
  int64_t planned_calls = 0;       // calls the run will make at most (for the progress line)
  std::string wav_path;            // empty: no sound file
  std::string video_path;          // empty: no video file
  int32_t scale = 0;               // 1..6 pixels a side for each frame pixel; 0: not given
  int32_t size_width = 0;          // --size WxH; 0: not given
  int32_t size_height = 0;
  bool quiet = false;  // no progress line
  bool print_text = false;
  bool help = false;
  bool version = false;
};

extern CaptureOptions capture_options;
// The name the program was started by (argv[0] without its folder), which
// its usage and messages use.
extern std::string capture_program_name;

// Parses argv into capture_options; on error writes a one-line message to
// `error`.
bool parse_capture_options(int argc, char** argv, std::string& error);

// Whether call n's frame is one of --frames.
bool frame_wanted(int64_t n);

// The name of frame n's PNG file, frame-NNNNNN.png, and where it goes (in
// --out's folder).
std::string frame_file_name(int64_t n);
std::string frame_path(int64_t n);

// The frame a file name (without its folder) like frame-000127.png is written
// for; 0 for any other name.
int64_t frame_named(const std::string& base);

// Whether call n's pump delivers an Escape (--escape-at).
bool escape_wanted(int64_t n);

// The call whose pump delivers Escape when a video or sound file is asked for
// with no end: the frame after the last text page has slid out for the first
// time, so that the run holds the whole invitation and its ending.
int64_t whole_invitation_escape_call();
