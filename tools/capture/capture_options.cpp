/*
 * Turns the command line into the shared capture_options, which the presenter consults on each
 * call. Options take effect as they are read, so a failed parse leaves the earlier ones set. The
 * ending call is settled after the loop, because it depends on frames and Escapes that may come in
 * any order.
 */
#include "tools/capture/capture_options.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

CaptureOptions capture_options;

namespace {

bool parse_count(const char* text, int64_t& value) {
  // strtoll would skip leading spaces and take a sign, so the first character must already be a
  // digit.
  if (text == nullptr || *text < '0' || *text > '9') return false;
  errno = 0;
  char* end = nullptr;
  long long parsed = std::strtoll(text, &end, 10);
  // Refuses overflow (errno), trailing text such as "12x", and zero, since calls count from 1.
  if (errno != 0 || *end != '\0' || parsed < 1) return false;
  value = parsed;
  return true;
}

bool parse_frame_list(const std::string& list, std::vector<std::pair<int64_t, int64_t>>& frames) {
  size_t start = 0;
  // With <=, the empty item after a trailing comma is still parsed and refused. "1,127-128" gives
  // (1,1) and (127,128).
  while (start <= list.size()) {
    size_t comma = list.find(',', start);
    if (comma == std::string::npos) comma = list.size();
    std::string item = list.substr(start, comma - start);
    size_t dash = item.find('-');
    int64_t first = 0;
    int64_t last = 0;
    if (dash == std::string::npos) {
      if (!parse_count(item.c_str(), first)) return false;
      last = first;
    } else {
      if (!parse_count(item.substr(0, dash).c_str(), first) ||
          !parse_count(item.substr(dash + 1).c_str(), last) || last < first)
        return false;
    }
    frames.emplace_back(first, last);
    start = comma + 1;
  }
  return !frames.empty();
}

}  // namespace

bool parse_capture_options(int argc, char** argv, std::string& error) {
  CaptureOptions& o = capture_options;
  for (int i = 1; i < argc; ++i) {
    std::string name = argv[i];
    if (name == "--text") {
      o.print_text = true;
      continue;
    }
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (value == nullptr) {
      error = name.rfind("--", 0) == 0 ? name + " needs a value" : "unknown argument " + name;
      return false;
    }
    bool ok = true;
    if (name == "--frames") {
      ok = parse_frame_list(value, o.frames);
    } else if (name == "--out") {
      o.out_dir = value;
      ok = !o.out_dir.empty();
    } else if (name == "--escape-at") {
      int64_t call = 0;
      ok = parse_count(value, call);
      o.escape_at.push_back(call);
    } else if (name == "--close-at") {
      ok = parse_count(value, o.close_at);
    } else if (name == "--last") {
      ok = parse_count(value, o.last);
    } else if (name == "--wav") {
      o.wav_path = value;
      ok = !o.wav_path.empty();
    } else {
      error = "unknown argument " + name;
      return false;
    }
    if (!ok) {
      error = "bad value for " + name + ": " + value;
      return false;
    }
    // Steps over the value just used; --text takes none and continues before this.
    ++i;
  }
  if (o.last < 0) {
    // With an Escape the exit sequence ends the run; otherwise the last
    // frame asked for does; with neither, the run ends at its first frame.
    int64_t largest = 0;
    for (const auto& range : o.frames) largest = std::max(largest, range.second);
    // "1,127-128" alone ends the run at call 128.
    o.last = !o.escape_at.empty() ? INT64_MAX : largest;
  }
  return true;
}
