#include "picture/pace.h"

namespace {

constexpr int64_t second_ns = 1000000000;
constexpr int64_t frames_per_second = 60;
// Rounded down; deadlines use the exact ratio.
constexpr int64_t period_ns = second_ns / frames_per_second;

// A display counts as 60 Hz within this band (59.94 Hz panels included).
constexpr double band_low_hz = 59.9;
constexpr double band_high_hz = 60.1;

// The first presents on the vertical blank are paced by the clock as well:
// drivers may queue a frame or two before a present starts to wait.
constexpr int32_t settle_frames = 8;
// How far the blanks may stray from the 60 Hz schedule before the clock takes
// over: one blank's own jitter, plus the 0.1 frames a second that the show's
// speed may differ from 60 over the frames watched.
constexpr int64_t jitter_ns = 4000000;

// Nanoseconds from an anchor to its frame `count`, without drift.
int64_t frames_ns(int64_t count) { return count * second_ns / frames_per_second; }

int64_t allowance_ns(int64_t count) {
  // 0.1 of 60 frames a second, as time over `count` frames.
  return jitter_ns + frames_ns(count) / 600;
}

PaceMode mode = PaceMode::clock;

// The clock's pace: frame clock_count is due clock_anchor + clock_count / 60 s.
bool clock_started = false;
int64_t clock_anchor = 0;  // ns
int64_t clock_count = 0;   // frames since the anchor

// The watch over the vertical blanks: frame watch_count should come back from
// its present at watch_anchor + watch_count / 60 s.
int32_t settle_left = 0;  // frames still paced by the clock as well
bool watch_started = false;
int64_t watch_anchor = 0;  // ns
int64_t watch_count = 0;   // frames since the anchor
bool last_missed = false;  // the previous frame missed a blank

// Waits for the next deadline, or until `early` ns before it; `now` is the
// time the frame was presented. A frame more than a frame late starts the
// pace again from itself rather than hurry the frames after it.
void clock_step(const PaceDevice& device, int64_t now, int64_t early = 0) {
  if (!clock_started) {
    clock_started = true;
    clock_anchor = now;
    clock_count = 0;
  }
  const int64_t deadline = clock_anchor + frames_ns(clock_count + 1);
  if (now > deadline + period_ns) {
    clock_anchor = now;
    clock_count = 0;
    return;
  }
  ++clock_count;
  device.wait_until(deadline - early);
}

// The blanks have strayed: from here the clock paces, continuing the
// blanks' schedule so that a lead they gained is waited out.
void fall_back_to_clock(const PaceDevice& device, int64_t now) {
  mode = PaceMode::clock;
  clock_started = true;
  clock_anchor = watch_anchor;
  clock_count = watch_count;
  clock_step(device, now);
}

void vblank_step(const PaceDevice& device) {
  device.present(true);
  const int64_t now = device.now();
  if (settle_left > 0) {
    // Half a frame early at most, so that a present that does wait is never
    // held past its blank.
    --settle_left;
    clock_step(device, now, period_ns / 2);
    return;
  }
  if (!watch_started) {
    watch_started = true;
    watch_anchor = now;
    watch_count = 0;
    last_missed = false;
    return;
  }
  ++watch_count;
  const int64_t late = now - (watch_anchor + frames_ns(watch_count));
  const int64_t allowed = allowance_ns(watch_count);
  if (late < -allowed) {
    // Blanks faster than 60 a second, or a present that does not wait.
    fall_back_to_clock(device, now);
    return;
  }
  if (late > allowed) {
    // A blank missed at once (the frame came a blank late; a pause) is
    // taken from here on; blanks that keep coming late are too slow.
    if (late > period_ns / 2 && !last_missed) {
      watch_anchor = now;
      watch_count = 0;
      last_missed = true;
      return;
    }
    fall_back_to_clock(device, now);
    return;
  }
  last_missed = false;
}

}  // namespace

void pace_start(double refresh_hz, bool can_vsync) {
  clock_started = false;
  watch_started = false;
  settle_left = settle_frames;
  last_missed = false;
  if (!can_vsync || refresh_hz <= 0)
    mode = PaceMode::clock;
  else if (refresh_hz >= band_low_hz && refresh_hz <= band_high_hz)
    mode = PaceMode::vblank;
  else if (refresh_hz > band_high_hz)
    mode = PaceMode::clock_vsync;  // waiting for a blank is shorter than a frame
  else
    mode = PaceMode::clock;  // fewer blanks than frames: a wait would slow the show
}

void pace_present(const PaceDevice& device) {
  switch (mode) {
    case PaceMode::vblank:
      vblank_step(device);
      break;
    case PaceMode::clock_vsync:
      device.present(true);
      clock_step(device, device.now());
      break;
    case PaceMode::clock:
      device.present(false);
      clock_step(device, device.now());
      break;
  }
}

PaceMode pace_mode() { return mode; }
