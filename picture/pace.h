#pragma once
// The show's pace: exactly 60 frames a second. Where the display refreshes at
// 60 Hz, each frame is presented on its vertical blank, shown whole and once,
// and the clock only watches: a display whose blanks stray from 60 a second
// (a virtual X server's "vsync", a blank that returns at once) is caught and
// the clock takes over. At other refresh rates the clock sets the pace, and
// frames wait for a blank only where the display refreshes faster than the
// show, so the wait can never slow it down.
//
// Plain logic with no platform in it: the clock and the presentation are
// handed in, so that tests can run it against simulated displays.
#include <cstdint>

// What the pace works with. Times are nanoseconds on a monotonic clock.
struct PaceDevice {
  int64_t (*now)();
  // Returns at `time` or very soon after; at once when it has passed.
  void (*wait_until)(int64_t time);
  // Shows the picture; with vsync true it waits for the display's next
  // vertical blank and shows the picture on it.
  void (*present)(bool vsync);
};

enum class PaceMode {
  vblank,       // presented on each vertical blank; the clock only watches
  clock_vsync,  // the clock paces; each frame waits for the next blank
  clock         // the clock paces; frames are shown as soon as presented
};

// Starts a new pace for a display refreshing refresh_hz times a second (0
// when unknown). can_vsync is false for a presenter that has no way to wait
// for the vertical blank.
void pace_start(double refresh_hz, bool can_vsync);

// Presents one frame through the device and waits until the next frame is due.
void pace_present(const PaceDevice& device);

// The way frames are paced now (vblank may have given way to clock).
PaceMode pace_mode();
