#pragma once
// Our audio layer: exactly the operations the music control needs. Three
// builds implement it: audio_sdl.cpp plays through the chosen output device
// or the default; audio_offline.cpp renders for the capture program with no
// device at all, and web/web_audio.cpp for the page, both with
// audio_rendered.cpp.
#include <cstddef>
#include <cstdint>

// True when the libraries linked at run time have the major interface
// versions this program was built for.
bool audio_version_matches();
// Starts the output at 44100 Hz, paused; false when no device can be opened.
bool audio_open_device();
// Loads the module from memory (trailing zero bytes are harmless); false when
// it cannot be played.
bool audio_load_module(const uint8_t* data, size_t size);
// Lets the output run; it stays silent until audio_play.
void audio_start();
// Plays the module from its beginning, looping for as long as the run lasts.
void audio_play();
// Linear gain on the output, 0..100 (values outside are clamped).
void audio_set_volume(int32_t volume);
// A frame is about to be shown: the layer that plays in step with the shown
// frames (SDL's) renders its 1/60 s of sound now, after the changes the show
// made to the music before it, as the capture renders it. The capture and the
// page take each frame's sound where they hand it on, and do nothing here.
void audio_frame();
// Stops the output without a click and releases everything; safe at any
// point, also twice.
void audio_release();
