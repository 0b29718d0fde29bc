// The audio layer's calls as an output answers them that takes each frame's
// sound where it hands it on, rendering the music itself: the capture's WAV
// (audio_offline.cpp) and the page's Web Audio (web/web_audio.cpp). There is
// no device to open or start, and nothing to do as a frame is shown. A page
// without Web Audio (one that is not secure) plays the show silently: the
// page says why, and a visitor is better served by a silent show than by
// none.
#include "music/audio_layer.h"
#include "music/module_player.h"

bool audio_version_matches() { return player_version_matches(); }

bool audio_open_device() { return true; }

bool audio_load_module(const uint8_t* data, size_t size) { return player_load(data, size); }

void audio_start() {}

void audio_play() { player_restart(); }

void audio_set_volume(int32_t volume) { player_set_volume(volume); }

void audio_frame() {}
