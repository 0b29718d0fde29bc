#pragma once
// The capture program's sound: the music control's output rendered offline,
// 735 stereo sample frames at 44100 Hz for each display_present call.

// Starts writing a 16-bit stereo WAV file; false when it cannot be created.
bool capture_audio_open(const char* wav_path);
// Renders the sound of one shown frame (1/60 s) into the file.
void capture_audio_frame();
