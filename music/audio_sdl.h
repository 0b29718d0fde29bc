#pragma once
// What the desktop programs ask of the SDL audio layer beyond the music
// control's calls.
#include <cstdint>
#include <string>

// The output to open: a name as audio_list_outputs lists them, "none" for
// silence, empty for the system's default. Before the music opens.
void audio_choose_output(const std::string& name);

// Prints the sound outputs the program can play on, one a line, with the
// system's default marked "  (default)" where SDL can tell which it is (from
// SDL 2.24); the status for the process: 0, or 1 when audio cannot start.
int audio_list_outputs();

// The output's part of the sound delay in ms (music/sound_delay.h), before
// the output starts; music_set_delay takes the driver's part.
void audio_set_delay(int32_t ms);
