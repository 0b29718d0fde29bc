#pragma once
// Reading the sound the music tests produce, and libopenmpt's own rendering
// of a module to compare it with.
#include <cstdint>
#include <string>
#include <vector>

// The samples of a 44100 Hz 16-bit stereo PCM WAV file, after checking that
// every header field, and both sizes, agree with the file; false otherwise
// (`problem` says why).
bool read_wav(const std::string& path, std::vector<int16_t>& samples, std::string& problem);

// The whole file as bytes.
std::vector<uint8_t> read_bytes(const std::string& path);

// `frames` stereo sample frames of the module played from its beginning,
// looping, at 44100 Hz with libopenmpt's defaults but no dither, rendered `chunk` frames at
// a time.
std::vector<int16_t> render_module(const std::vector<uint8_t>& module, size_t frames, size_t chunk);
