#include "music/music.h"

bool music_open() { return true; }
void music_start_output() {}
void music_play() {}
void music_set_volume(int32_t) {}
void music_free() {}

#include "music/capture_audio.h"
bool capture_audio_open(const char*) { return true; }
void capture_audio_frame() {}
