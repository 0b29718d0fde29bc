#pragma once
// The sound delay: the show's sound moved against its frames by a number of
// ms, later when positive, earlier when negative. The output cannot play a
// sound before it is rendered, and a frame's sound is rendered when the
// frame is shown, so an earlier sound is the driver's part: it makes the
// music's changes (its start, the volume's steps) whole frames early. What
// is left, always later, is the output's part: it plays everything that many
// sample frames after it was rendered. -120 ms: the changes 8 frames
// (133.3 ms) early, the output 13.3 ms (588 sample frames) late.
#include <cstdint>

#include "music/capture_audio.h"
#include "music/module_player.h"

// Frames by which the music's changes come before the frames they belong to.
constexpr int32_t sound_delay_lead_frames(int32_t ms) {
  const int32_t frames = (ms < 0 ? -ms : 0) * output_rate / 1000;
  return (frames + capture_frame_samples - 1) / capture_frame_samples;
}

// Sample frames by which the output plays behind what is rendered.
constexpr int32_t sound_delay_output_frames(int32_t ms) {
  if (ms >= 0) return ms * output_rate / 1000;
  return sound_delay_lead_frames(ms) * capture_frame_samples + ms * output_rate / 1000;
}

static_assert(sound_delay_lead_frames(-300) == 18 && sound_delay_output_frames(-300) == 0);
static_assert(sound_delay_lead_frames(-120) == 8 && sound_delay_output_frames(-120) == 588);
static_assert(sound_delay_lead_frames(120) == 0 && sound_delay_output_frames(120) == 5292);
