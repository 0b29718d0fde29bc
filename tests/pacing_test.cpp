// The pace against simulated displays: a clock that moves only when the show
// works or waits, and a display whose vertical blanks come at its own rate.
// Each frame is taken by the first blank after its present; with vsync the
// present returns just after that blank.
#include "picture/pace.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

constexpr int64_t ms = 1000000;  // ns
constexpr int64_t us = 1000;     // ns

// The simulated machine and display.
int64_t sim_time = 0;     // ns
double blank_period = 0;  // ns between vertical blanks
int64_t blank_phase = 0;  // ns: the time of blank 0
bool vsync_returns_at_once = false;
std::vector<int64_t> shown_on;  // each frame's blank
std::vector<int64_t> shown_at;  // ns: when it came on screen (at once without vsync, torn)
int waits = 0;

int64_t blank_time(int64_t k) { return blank_phase + std::llround(k * blank_period); }

int64_t next_blank(int64_t t) {
  int64_t k = static_cast<int64_t>(std::floor((t - blank_phase) / blank_period)) + 1;
  while (blank_time(k) <= t) ++k;
  return k;
}

int64_t sim_now() { return sim_time; }

void sim_wait_until(int64_t t) {
  // A sleep overshoots a little, and by a different amount each time.
  if (t > sim_time) sim_time = t + (++waits * 37 % 60) * us;
}

void sim_present(bool vsync) {
  const int64_t k = next_blank(sim_time);
  shown_on.push_back(k);
  const bool waits_for_blank = vsync && !vsync_returns_at_once;
  shown_at.push_back(waits_for_blank ? blank_time(k) : sim_time);
  if (waits_for_blank) sim_time = blank_time(k) + 30 * us;
}

const PaceDevice sim_device{sim_now, sim_wait_until, sim_present};

struct Display {
  const char* name;
  double real_hz;      // the blanks' real rate
  double reported_hz;  // what the display says it runs at
  bool at_once;        // vsync returns at once
  bool can_vsync;
  PaceMode expected;
};

const Display displays[] = {
    {"50 Hz", 50, 50, false, true, PaceMode::clock},
    {"59.94 Hz", 59.94, 59.94, false, true, PaceMode::vblank},
    {"59.94 Hz reported as 60", 59.94, 60, false, true, PaceMode::vblank},
    {"60 Hz", 60, 60, false, true, PaceMode::vblank},
    {"63 Hz", 63, 63, false, true, PaceMode::clock_vsync},
    // A virtual X server: says 60, its "vsync" paces at about 63.
    {"63 Hz reported as 60", 63, 60, false, true, PaceMode::clock},
    {"75 Hz", 75, 75, false, true, PaceMode::clock_vsync},
    {"120 Hz", 120, 120, false, true, PaceMode::clock_vsync},
    {"144 Hz", 144, 144, false, true, PaceMode::clock_vsync},
    {"60 Hz, vsync returns at once", 60, 60, true, true, PaceMode::clock},
    {"60 Hz, presenter without vsync", 60, 60, false, false, PaceMode::clock},
    {"refresh rate unknown", 60, 0, false, true, PaceMode::clock},
};

// Runs `frames` frames whose work takes 2 to 5 ms (plus `stall` ns at frame
// `stall_at`) on the display.
void run_show(const Display& d, int frames, int stall_at = -1, int64_t stall = 0) {
  sim_time = 5 * ms;
  blank_period = 1e9 / d.real_hz;
  blank_phase = 3100 * us;
  vsync_returns_at_once = d.at_once;
  shown_on.clear();
  shown_at.clear();
  waits = 0;
  pace_start(d.reported_hz, d.can_vsync);
  for (int i = 0; i < frames; ++i) {
    sim_time += 2 * ms + (i * 7919 % 3000) * us;
    if (i == stall_at) sim_time += stall;
    pace_present(sim_device);
  }
}

// The show's speed as seen: frames over the time between their coming on screen.
double frames_per_second(size_t first, size_t last) {
  const int64_t span = shown_at[last] - shown_at[first];
  return (last - first) * 1e9 / static_cast<double>(span);
}

TEST(Pacing, SixtyFramesASecondOnEveryDisplay) {
  constexpr int frames = 60 * 60;  // a minute
  constexpr int window = 600;      // ten seconds
  for (const Display& d : displays) {
    SCOPED_TRACE(d.name);
    run_show(d, frames);
    EXPECT_EQ(pace_mode(), d.expected);
    EXPECT_NEAR(frames_per_second(0, frames - 1), 60.0, 0.1);
    // Over any ten seconds, the first ones included.
    for (size_t i = 0; i + window < shown_on.size(); i += 60)
      ASSERT_NEAR(frames_per_second(i, i + window), 60.0, 0.1) << "from frame " << i;
  }
}

TEST(Pacing, EveryFrameOnItsOwnBlankAtSixtyHertz) {
  for (const Display& d : displays) {
    if (d.expected != PaceMode::vblank) continue;
    SCOPED_TRACE(d.name);
    run_show(d, 3600);
    // Each blank shows the next frame: none skipped, none shown twice.
    for (size_t i = 1; i < shown_on.size(); ++i)
      ASSERT_EQ(shown_on[i], shown_on[i - 1] + 1) << "frame " << i;
  }
}

TEST(Pacing, AMissedBlankKeepsTheVerticalBlank) {
  const Display& sixty = displays[3];
  ASSERT_EQ(sixty.real_hz, 60);
  // One frame takes 40 ms: it misses blanks once; the pace goes on from it.
  run_show(sixty, 1200, 600, 40 * ms);
  EXPECT_EQ(pace_mode(), PaceMode::vblank);
  for (size_t i = 1; i < shown_on.size(); ++i) {
    if (i == 600) continue;
    ASSERT_EQ(shown_on[i], shown_on[i - 1] + 1) << "frame " << i;
  }
}

TEST(Pacing, TwoBlanksForEachFrameAtOneHundredTwentyHertz) {
  const Display& d = displays[7];
  ASSERT_EQ(d.real_hz, 120);
  run_show(d, 3600);
  // Each frame stays up for exactly two refreshes.
  for (size_t i = 2; i < shown_on.size(); ++i)
    ASSERT_EQ(shown_on[i], shown_on[i - 1] + 2) << "frame " << i;
}

TEST(Pacing, FramesWaitingForBlanksNeverShareOne) {
  for (const Display& d : displays) {
    if (d.expected != PaceMode::clock_vsync) continue;
    SCOPED_TRACE(d.name);
    run_show(d, 3600);
    for (size_t i = 1; i < shown_on.size(); ++i) ASSERT_GT(shown_on[i], shown_on[i - 1]);
  }
}

}  // namespace
