/*
 * Keeps one run's progress state and redraws a single terminal line from it. progress_start sets
 * the clock and total that later calls measure against; until it runs with show true, the other
 * calls print nothing.
 */
#include "tools/capture/capture_progress.h"

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

bool shown = false;
int64_t total_frames = 1;
Clock::time_point started;
Clock::time_point last_drawn;
bool line_open = false;  // a progress line is on the terminal

double seconds_since(Clock::time_point t) {
  return std::chrono::duration<double>(Clock::now() - t).count();
}

void draw(int64_t n) {
  constexpr int bar_width = 24;
  double elapsed = seconds_since(started);
  double rate = elapsed > 0 ? n / elapsed : 0;
  // Multiplies before the integer division, or the bar would stay empty until the end: 50 of 200
  // frames gives 24 * 50 / 200 = 6 marks.
  int filled = static_cast<int>(bar_width * n / total_frames);
  char bar[bar_width + 1];
  for (int i = 0; i < bar_width; ++i) bar[i] = i < filled ? '#' : '.';
  bar[bar_width] = '\0';
  double left = rate > 0 ? (total_frames - n) / rate : 0;
  std::fprintf(stderr, "\r[%s] %lld/%lld frames  %.0f fps  %.2fx real time  %d:%02d left ", bar,
               static_cast<long long>(n), static_cast<long long>(total_frames), rate, rate / 60,
               static_cast<int>(left) / 60, static_cast<int>(left) % 60);
  std::fflush(stderr);
  line_open = true;
}

}  // namespace

void progress_start(int64_t total, bool show) {
  shown = show;
  // At least 1, because draw divides by it.
  total_frames = total > 0 ? total : 1;
  started = Clock::now();
  last_drawn = started;
}

// The last frame is drawn even within the interval, so the bar finishes full.
void progress_frame(int64_t n) {
  // A quarter of a second between redraws keeps the terminal's cost nil.
  if (!shown || (seconds_since(last_drawn) < 0.25 && n != total_frames)) return;
  last_drawn = Clock::now();
  draw(n);
}

void progress_end(const std::string& summary) {
  if (!shown) return;
  // Moves off the unfinished line, so later messages start on their own.
  if (line_open) std::fputc('\n', stderr);
  line_open = false;
  if (!summary.empty()) std::fprintf(stderr, "%s\n", summary.c_str());
}
