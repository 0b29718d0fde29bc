#pragma once
// The capture program's sound: the music control's output rendered offline,
// 735 stereo sample frames at 44100 Hz for each display_present call.
#include <cstdint>

constexpr int32_t capture_frame_samples = 735;  // stereo sample frames a call (1/60 s)

// Starts writing a 16-bit stereo WAV file; false when it cannot be created.
bool capture_audio_open(const char* wav_path);
// Renders the sound of one shown frame (1/60 s), interleaved left and right,
// and appends it to the WAV file when one is open; nullptr when that write
// failed.
const int16_t* capture_audio_frame();
// Writes the WAV header's sizes and closes the file; false when any write
// failed. Without a file it does nothing and succeeds.
bool capture_audio_finish();
