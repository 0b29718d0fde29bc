#pragma once
// The music control: the only calls the driver makes on the audio layer.
#include <cstdint>

// Checks the audio layer's version, starts the output device at 44100 Hz and
// loads MusicModule. Returns false on another version; a device or module
// failure ends the program through fatal_exit.
[[nodiscard]] bool music_open();
void music_start_output();
// Plays the module from its beginning, looping.
void music_play();
// Linear gain 0..100 on the output.
void music_set_volume(int32_t volume);
// Stops and releases the output; safe when nothing was started.
void music_free();
