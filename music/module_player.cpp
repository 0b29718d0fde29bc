#include "music/module_player.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>

// The interface major version the program expects; a test build of the
// version check sets another one.
#ifndef QVX_OPENMPT_EXPECTED_MAJOR
#define QVX_OPENMPT_EXPECTED_MAJOR OPENMPT_API_VERSION_MAJOR
#endif

namespace {

// A ramp this long (10 ms) takes the sound down without a click.
constexpr int32_t fade_out_frames = 441;

openmpt_module* module = nullptr;  // the loaded module; null before load and after free
bool playing = false;              // false: render silence
bool moved_on = false;             // rendered since the load: no longer at the beginning
int32_t volume = 100;              // output gain in percent, 0..100
int32_t fade_left = -1;            // sample frames left in the fade-out ramp; -1: no fade
bool silent_after_fade = false;    // a whole silent buffer followed the ramp

}  // namespace

bool player_version_matches() {
  uint32_t linked = openmpt_get_library_version();
  return (linked >> 24) == static_cast<uint32_t>(QVX_OPENMPT_EXPECTED_MAJOR);
}

bool player_load(const uint8_t* data, size_t size) {
  player_free();
  // libopenmpt leaves these untouched on success.
  int error = OPENMPT_ERROR_OK;
  const char* error_message = nullptr;
  module = openmpt_module_create_from_memory2(data, size, openmpt_log_func_silent, nullptr,
                                              openmpt_error_func_store, nullptr, &error,
                                              &error_message, nullptr);
  if (error_message != nullptr) openmpt_free_string(error_message);
  if (module == nullptr) return false;
  // libopenmpt's dither is seeded at random; without it the same run always
  // sounds the same, sample for sample (the capture relies on that).
  openmpt_module_ctl_set_integer(module, "dither", 0);
  openmpt_module_set_repeat_count(module, -1);
  return true;
}

void player_restart() {
  if (module == nullptr) return;
  // A fresh module is at its beginning already; seeking allocates, so the
  // first play after start-up does without it.
  if (moved_on) openmpt_module_set_position_seconds(module, 0.0);
  playing = true;
}

void player_set_volume(int32_t new_volume) { volume = std::clamp(new_volume, 0, 100); }

void player_fade_out() {
  if (fade_left < 0) fade_left = fade_out_frames;
}

bool player_sounding() {
  if (!playing || module == nullptr) return false;
  return fade_left < 0 || !silent_after_fade;
}

void player_render(int16_t* out, int32_t frames) {
  int16_t* end = out + 2 * frames;
  if (!playing || module == nullptr || fade_left == 0) {
    if (fade_left == 0) silent_after_fade = true;
    std::fill(out, end, int16_t{0});
    return;
  }
  moved_on = true;
  size_t got =
      openmpt_module_read_interleaved_stereo(module, output_rate, static_cast<size_t>(frames), out);
  std::fill(out + 2 * got, end, int16_t{0});
  if (volume == 100 && fade_left < 0) return;
  for (int16_t* frame = out; frame < end; frame += 2) {
    int64_t numerator = volume;
    int64_t denominator = 100;
    if (fade_left >= 0) {
      numerator *= fade_left;
      denominator *= fade_out_frames;
      if (fade_left > 0) --fade_left;
    }
    frame[0] = static_cast<int16_t>(frame[0] * numerator / denominator);
    frame[1] = static_cast<int16_t>(frame[1] * numerator / denominator);
  }
}

void player_free() {
  if (module != nullptr) openmpt_module_destroy(module);
  module = nullptr;
  playing = false;
  moved_on = false;
  volume = 100;
  fade_left = -1;
  silent_after_fade = false;
}
