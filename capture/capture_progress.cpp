#include "capture/capture_progress.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "capture/capture_options.h"
#include "capture/terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

bool shown = false;
int64_t total_frames = 1;
Clock::time_point started;
Clock::time_point last_drawn;
volatile sig_atomic_t line_open = 0;    // a progress line is on the terminal
volatile sig_atomic_t frames_done = 0;  // for the stop message (at most 10,000,000)
volatile sig_atomic_t frames_kept = 0;  // PNG files written whole

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

void draw(int64_t n) {
  std::string line = progress_line(n, total_frames, seconds_since(started), terminal_columns());
  // Back to the line's start, the new line, and the rest of the old one
  // cleared (ANSI "erase to end of line").
  std::fprintf(stderr, "\r%s\x1b[K", line.c_str());
  std::fflush(stderr);
  line_open = 1;
}

// Appends a number's digits to `out`; for the signal handler, which may not
// format with printf.
char* put_number(char* out, int64_t value) {
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value > 0);
  while (count > 0) *out++ = digits[--count];
  return out;
}

char* put_text(char* out, const char* text) {
  size_t n = std::strlen(text);
  std::memcpy(out, text, n);
  return out + n;
}

}  // namespace

std::string progress_line(int64_t n, int64_t total, double seconds, int columns) {
  const double rate = seconds > 0 ? n / seconds : 0;
  const int left = static_cast<int>(rate > 0 ? (total - n) / rate : 0);
  char frames[48];
  char speed[32];
  char times[32];
  char time_left[32];
  std::snprintf(frames, sizeof frames, "%lld/%lld frames", static_cast<long long>(n),
                static_cast<long long>(total));
  std::snprintf(speed, sizeof speed, "%.0f fps", rate);
  std::snprintf(times, sizeof times, "%.2fx real time", rate / 60);
  std::snprintf(time_left, sizeof time_left, "%d:%02d left", left / 60, left % 60);
  // The whole line, then with fewer parts: the first that fits, with a bar
  // of at least 8 characters where there is room for one.
  const std::string f = frames;
  const std::string texts[] = {f + "  " + speed + "  " + times + "  " + time_left,
                               f + "  " + speed + "  " + time_left, f + "  " + time_left, f};
  const int room = std::max(columns - 1, 1);
  constexpr int widest_bar = 24;
  constexpr int narrowest_bar = 8;
  for (const std::string& text : texts) {
    const int bar = std::min(widest_bar, room - static_cast<int>(text.size()) - 3);
    if (bar >= narrowest_bar) {
      const int filled = static_cast<int>(bar * std::min(n, total) / std::max<int64_t>(total, 1));
      std::string line = "[";
      line.append(filled, '#').append(bar - filled, '.').append("] ").append(text);
      return line;
    }
    if (static_cast<int>(text.size()) <= room) return text;
  }
  return f.substr(0, room);
}

void progress_start(int64_t total, bool show) {
  shown = show;
  total_frames = total > 0 ? total : 1;
  started = Clock::now();
  last_drawn = started;
}

void progress_frame(int64_t n) {
  frames_done = static_cast<sig_atomic_t>(n);
  // A quarter of a second between redraws keeps the terminal's cost nil.
  if (!shown || (seconds_since(last_drawn) < 0.25 && n != total_frames)) return;
  last_drawn = Clock::now();
  draw(n);
}

void progress_end(const std::string& summary) {
  if (!shown) return;
  if (line_open) std::fputc('\n', stderr);
  line_open = 0;
  if (!summary.empty()) std::fprintf(stderr, "%s\n", summary.c_str());
}

void progress_frame_kept() { frames_kept = frames_kept + 1; }

void progress_stopped() {
  const int files_kept = frames_kept;
  if (!shown) return;
  char message[512];
  char* at = message;
  if (line_open) at = put_text(at, "\n");
  line_open = 0;
  const char* name = capture_program_name.c_str();
  if (std::strlen(name) > 200) name = "intro-capture";
  at = put_text(at, name);
  at = put_text(at, ": stopped at frame ");
  at = put_number(at, frames_done);
  at = put_text(at, " of ");
  at = put_number(at, total_frames);
  if (files_kept == 0) {
    at = put_text(at, "; nothing was kept\n");
  } else {
    at = put_text(at, "; nothing was kept but the ");
    at = put_number(at, files_kept);
    at = put_text(at, files_kept == 1 ? " frame written before\n" : " frames written before\n");
  }
  terminal_write(message, static_cast<size_t>(at - message));
}
