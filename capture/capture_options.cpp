/*
 * Turns the command line into the global capture_options and answers from it which frames are
 * written and which calls get an Escape. A table pairs each option with a function that checks and
 * stores its value; parse_capture_options walks argv through that table, then checks the options
 * against each other and works out where the run ends. Parsing has to come first, since
 * frame_path, frame_wanted and escape_wanted read the global it fills. When a sound or video is
 * asked for with no end, the text pages' own timer is played through in advance to find the call
 * for the Escape.
 */
#include "capture/capture_options.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "intro/driver.h"
#include "text/text_pages.h"
#include "capture/capture_video.h"

CaptureOptions capture_options;
std::string capture_program_name = "intro-capture";

namespace {

// A whole number from 1 to `largest`, digits only.
bool parse_number(const std::string& text, int64_t largest, int64_t& value) {
  // Eighteen digits always fit in 64 bits, so strtoll cannot overflow. Allowing digits only also
  // rules out the signs and leading blanks that strtoll would accept.
  if (text.empty() || text.size() > 18 || text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  long long parsed = std::strtoll(text.c_str(), nullptr, 10);
  // On failure value is left as it was.
  if (parsed < 1 || parsed > largest) return false;
  value = parsed;
  return true;
}

bool parse_frame_number(const std::string& text, int64_t& value) {
  return parse_number(text, largest_frame_number, value);
}

// Appends one inclusive range per item: "1,127-128,300" gives (1,1), (127,128) and (300,300). A
// repeated --frames therefore adds to the earlier list, and ranges may overlap or come in any
// order.
bool parse_frame_list(const std::string& list, std::vector<std::pair<int64_t, int64_t>>& frames) {
  size_t start = 0;
  // The test is <= so that an empty item after a trailing comma is still looked at and refused:
  // for "1," the second round starts at 2, the list's size. After a real last item start is size +
  // 1 and the loop ends.
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string item = list.substr(start, comma - start);
    size_t dash = item.find('-');
    int64_t first = 0;
    int64_t last = 0;
    if (dash == std::string::npos) {
      if (!parse_frame_number(item, first)) return false;
      last = first;
    } else {
      // The split is at the first dash, so "5-", "-5" and "1-2-3" fail as numbers; a single frame
      // such as "7-7" is allowed.
      if (!parse_frame_number(item.substr(0, dash), first) ||
          !parse_frame_number(item.substr(dash + 1), last) || last < first)
        return false;
    }
    frames.emplace_back(first, last);
    start = comma + 1;
  }
  return !frames.empty();
}

// WxH, both even (the video's chroma planes are half size), from 640 x 480
// up to 7680 x 4320.
bool parse_size(const std::string& text, int32_t& width, int32_t& height) {
  size_t x = text.find('x');
  int64_t w = 0;
  int64_t h = 0;
  if (x == std::string::npos || !parse_number(text.substr(0, x), 7680, w) ||
      !parse_number(text.substr(x + 1), 4320, h))
    return false;
  if (w < 640 || h < 480 || w % 2 != 0 || h % 2 != 0) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

// A file or folder name; any but the empty one.
template <std::string CaptureOptions::*field>
bool set_path(CaptureOptions& o, const std::string& value) {
  // The member is a template argument, so each path option gets a plain function of the type that
  // Option::apply needs. An empty value is stored too, but the false result ends the run.
  o.*field = value;
  return !value.empty();
}

enum class Takes { nothing, value };

struct Option {
  const char* name;
  Takes takes;
  const char* accepts;  // what a good value is, for the error message
  // Stores the value; false when it is not acceptable.
  bool (*apply)(CaptureOptions& o, const std::string& value);
};

// The parser and its error messages work from this table alone. A repeated option overwrites its
// earlier value, except --frames and --escape-at, which accumulate.
const Option options[] = {
    {"--frames", Takes::value,
     "a list like 1,127-128,300 of frame numbers from 1 to 10000000 (at most 100000 frames)",
     [](CaptureOptions& o, const std::string& v) { return parse_frame_list(v, o.frames); }},
    {"--out", Takes::value, "a folder", set_path<&CaptureOptions::out_dir>},
    {"--data", Takes::value, "a file", set_path<&CaptureOptions::data_path>},
    {"--escape-at", Takes::value, "a frame number from 1 to 10000000",
     [](CaptureOptions& o, const std::string& v) {
       int64_t call = 0;
       if (!parse_frame_number(v, call)) return false;
       o.escape_at.push_back(call);
       return true;
     }},
    {"--close-at", Takes::value, "a frame number from 1 to 10000000",
     [](CaptureOptions& o, const std::string& v) { return parse_frame_number(v, o.close_at); }},
    {"--last", Takes::value, "a frame number from 1 to 10000000",
     [](CaptureOptions& o, const std::string& v) { return parse_frame_number(v, o.last); }},
    {"--wav", Takes::value, "a file", set_path<&CaptureOptions::wav_path>},
    {"--video", Takes::value, "a file", set_path<&CaptureOptions::video_path>},
    {"--scale", Takes::value, "a whole number from 1 to 6",
     [](CaptureOptions& o, const std::string& v) {
       int64_t scale = 0;
       if (!parse_number(v, largest_scale, scale)) return false;
       o.scale = static_cast<int32_t>(scale);
       return true;
     }},
    {"--size", Takes::value, "WxH, both even, from 640x480 to 7680x4320",
     [](CaptureOptions& o, const std::string& v) {
       return parse_size(v, o.size_width, o.size_height);
     }},
    {"--quiet", Takes::nothing, "",
     [](CaptureOptions& o, const std::string&) { return o.quiet = true; }},
    {"--text", Takes::nothing, "",
     [](CaptureOptions& o, const std::string&) { return o.print_text = true; }},
    {"--help", Takes::nothing, "",
     [](CaptureOptions& o, const std::string&) { return o.help = true; }},
    {"--version", Takes::nothing, "",
     [](CaptureOptions& o, const std::string&) { return o.version = true; }},
};

const Option* find_option(const std::string& name) {
  for (const Option& option : options)
    if (name == option.name) return &option;
  return nullptr;
}

// Overlapping ranges are counted twice: "1-10,5-15" counts 10 + 11 = 21 frames, although 15 files
// would result.
int64_t png_frame_count(const CaptureOptions& o) {
  int64_t count = 0;
  for (const auto& range : o.frames) count += range.second - range.first + 1;
  return count;
}

// The checks between options, once all are read.
bool check_together(const CaptureOptions& o, std::string& error) {
  if (png_frame_count(o) > most_png_frames) {
    error = "--frames asks for " + std::to_string(png_frame_count(o)) + " PNG files; at most " +
            std::to_string(most_png_frames) + " in one run";
    return false;
  }
  if (!o.video_path.empty() && video_kind(o.video_path) < 0) {
    error = "--video needs a name ending in " + std::string(video_extensions);
    return false;
  }
  // Zero can stand for "not given" because the parsers refuse a scale of 0 and a width below 640.
  if (o.scale != 0 && o.size_width != 0) {
    error = "--scale and --size cannot be given together";
    return false;
  }
  if ((o.scale != 0 || o.size_width != 0) && o.video_path.empty()) {
    error = std::string(o.scale != 0 ? "--scale" : "--size") + " needs --video";
    return false;
  }
  return true;
}

}  // namespace

// Stores options as it meets them, so after a false return capture_options may be partly filled
// and should not be used.
bool parse_capture_options(int argc, char** argv, std::string& error) {
  CaptureOptions& o = capture_options;
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    std::string value;
    bool value_attached = false;
    size_t equals = name.find('=');
    // Only the first '=' separates name and value: --wav=a=b.wav names the file a=b.wav. Arguments
    // without the leading "--" are not split.
    if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
      value_attached = true;
    }
    const Option* option = find_option(name);
    if (option == nullptr) {
      error = name.rfind("-", 0) == 0 ? "unknown option " + name : "unexpected argument " + name;
      return false;
    }
    if (option->takes == Takes::nothing) {
      if (value_attached) {
        error = name + " takes no value";
        return false;
      }
    } else if (!value_attached) {
      if (i + 1 >= argc) {
        error = name + " needs a value";
        return false;
      }
      // The next argument is taken as the value whatever it starts with, and the extra step of i
      // keeps it from being read as an option.
      value = argv[++i];
    }
    if (!option->apply(o, value)) {
      error = name + " needs " + option->accepts + ", not '" + value + "'";
      return false;
    }
  }
  // These runs only print, so the checks between options are skipped and planned_calls stays 0.
  if (o.help || o.print_text || o.version) return true;
  if (!check_together(o, error)) return false;
  // An .mp4 is for an upload: at the size a video site shows best, unless
  // asked otherwise.
  if (video_kind(o.video_path) == 0 && o.scale == 0 && o.size_width == 0) {
    o.size_width = 1920;
    o.size_height = 1080;
  }

  // Taken before the default Escape is added; from then on that Escape counts like one given by
  // the user.
  bool end_given = o.last > 0 || o.close_at > 0 || !o.escape_at.empty();
  if (!end_given && (!o.video_path.empty() || !o.wav_path.empty()))
    o.escape_at.push_back(whole_invitation_escape_call());
  // The run ends at the first of: --last, the close, the end of the exit
  // sequence after the first Escape (300 frames), else the last frame asked for.
  int64_t end = INT64_MAX;
  // The earliest end wins: --last 600 with --escape-at 200 gives min(600, 200 + 300) = 500.
  if (o.last > 0) end = o.last;
  if (o.close_at > 0) end = std::min(end, o.close_at);
  if (!o.escape_at.empty())
    end = std::min(end, *std::min_element(o.escape_at.begin(), o.escape_at.end()) + 300);
  // Still -1 when --last was not given. With an Escape or a close the run ends by itself, so last
  // is set out of reach; otherwise it is the highest frame asked for, at least 1. For --frames
  // 1,300 both last and end become 300.
  if (o.last < 0) {
    int64_t largest = 0;
    for (const auto& range : o.frames) largest = std::max(largest, range.second);
    o.last = !o.escape_at.empty() || o.close_at > 0 ? INT64_MAX : std::max<int64_t>(largest, 1);
    if (end == INT64_MAX) end = o.last;
  }
  o.planned_calls = end;
  // The run's length is known now: a frame after its end would silently be
  // missing.
  int64_t largest = 0;
  for (const auto& range : o.frames) largest = std::max(largest, range.second);
  // For example --frames 900 with --escape-at 200 is refused, as that run ends at 500.
  if (largest > end) {
    error = "--frames asks for frame " + std::to_string(largest) + ", but the run ends at frame " +
            std::to_string(end);
    return false;
  }
  return true;
}

// Six digits is a minimum width: 127 gives frame-000127.png, 10000000 gives frame-10000000.png.
std::string frame_file_name(int64_t n) {
  char name[32];
  std::snprintf(name, sizeof name, "frame-%06lld.png", static_cast<long long>(n));
  return name;
}

std::string frame_path(int64_t n) { return capture_options.out_dir + "/" + frame_file_name(n); }

// Reads the number, then builds the name again and compares the whole of it, so frame-127.png and
// frame-000127.png.bak both give 0.
int64_t frame_named(const std::string& base) {
  long long n = 0;
  if (std::sscanf(base.c_str(), "frame-%lld", &n) != 1 || n < 1 || n > largest_frame_number)
    return 0;
  return base == frame_file_name(n) ? n : 0;
}

// Runs the real page timer on the shared text page variables, so it must be called before the show
// starts; init_text_pages puts them back afterwards.
int64_t whole_invitation_escape_call() {
  // The text pages run on their own frame count from the main loop's first
  // frame: play their timer until the first page comes round again, noting
  // the frame on which a page last reached its hidden place.
  init_text_pages();
  // The pages start out hidden, so the starting text_x marks the hidden place.
  const int32_t hidden_x = text_x;
  int64_t gone_out = 0;
  int32_t previous_x = text_x;
  bool left_first_page = false;
  for (int64_t k = 1;; ++k) {
    page_frames += 1;
    page_timer();
    // Without this flag the loop would end while the first page is still in its first showing,
    // with page_row at 0.
    if (page_row != 0) left_first_page = true;
    if (left_first_page && page_row == 0) break;
    // Only the step that arrives at the hidden place counts, not the steps spent waiting there.
    // Later pages overwrite gone_out, which leaves the last page's departure when the loop ends.
    if (text_x != previous_x && text_x == hidden_x) gone_out = k;
    previous_x = text_x;
  }
  init_text_pages();
  // Step k is the main loop's frame k, which comes after the fade and the opening; the final 1
  // moves on to the call after the page has gone.
  return fade_frames + opening_frames + gone_out + 1;
}

bool frame_wanted(int64_t n) {
  for (const auto& range : capture_options.frames)
    if (n >= range.first && n <= range.second) return true;
  return false;
}

bool escape_wanted(int64_t n) {
  for (int64_t call : capture_options.escape_at)
    if (n == call) return true;
  return false;
}
