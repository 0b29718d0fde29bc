#pragma once
// SDL's sound outputs for the setup program: their names, and the sync
// check's click, queued on the chosen output block by block. (The show's
// own music plays through the audio layer, music/audio_sdl.cpp.)
#include <cstdint>
#include <string>
#include <vector>

// The outputs SDL lists, in its order; none where audio cannot start.
std::vector<std::string> sound_output_names();

// Opens `name` (empty: the system's default) for 16-bit stereo at `rate`,
// with a 512-sample buffer so that a click leaves close behind its frame.
// False, with SDL's reason in `error`, when it cannot be opened.
bool click_output_open(const std::string& name, int32_t rate, std::string& error);

// Queues `frames` sample frames of 16-bit stereo. The output plays silence
// while its queue is empty, so a block queued alone starts at once.
void click_output_queue(const int16_t* block, int32_t frames);

// Closes the output; safe when none is open.
void click_output_close();
