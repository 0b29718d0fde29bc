#pragma once
// The module decoding and output gain that both audio layers share. It does
// no locking: the SDL layer calls it under its device lock, the offline layer
// from the program's one thread.
#include <cstddef>
#include <cstdint>

constexpr int32_t output_rate = 44100;  // sample frames a second

// libopenmpt's run-time major version against the one we were built for.
bool player_version_matches();
// Loads the module; false when libopenmpt refuses the block.
bool player_load(const uint8_t* data, size_t size);
// Starts the module at its beginning, looping without end.
void player_restart();
// 0..100, applied from the next rendered sample frame.
void player_set_volume(int32_t volume);
// Ramps the output down to silence over a few milliseconds, then stays silent.
void player_fade_out();
// True until the fade-out ramp and one silent buffer after it were rendered.
bool player_sounding();
// Fills `frames` interleaved 16-bit stereo sample frames; silence while no
// module plays. Allocates nothing.
void player_render(int16_t* out, int32_t frames);
// Destroys the module and sets the volume back to 100; rendering is silent
// afterwards.
void player_free();
