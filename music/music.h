#pragma once
// The music control: the only calls the driver makes on the audio layer.
#include <cstdint>

// What music_open found. Another version is refused before anything starts;
// a module that cannot be played is found with the device already open.
enum class MusicOpen { ready, other_version, no_device, unplayable };

// Checks the audio layer's version, starts the output device at 44100 Hz and
// loads MusicModule. The driver decides how a failure ends the program.
[[nodiscard]] MusicOpen music_open();
void music_start_output();
// Plays the module from its beginning, looping.
void music_play();
// The sound delay in ms (music/sound_delay.h): set once, before music_open,
// by the programs that play the show; the capture and the page have none.
void music_set_delay(int32_t ms);
// Frames by which the driver makes its changes to the music (music_play,
// music_set_volume) before the frame they belong to: 0 unless the sound is
// to play early.
int32_t music_lead_frames();
// The sound of the frame about to be shown (audio_layer.h, audio_frame).
void music_frame();
// Linear gain 0..100 on the output.
void music_set_volume(int32_t volume);
// Stops and releases the output; safe when nothing was started.
void music_free();
