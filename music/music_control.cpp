#include "assets/data_pack.h"
#include "intro/process_end.h"
#include "music/audio_layer.h"
#include "music/music.h"

bool music_open() {
  if (!audio_version_matches()) return false;
  if (!audio_open_device()) fatal_exit("Can't initialize device");
  // The whole block goes to the loader; the zeros after the module do no harm.
  if (!audio_load_module(MusicModule, music_module_size)) fatal_exit("Can't play the file");
  return true;
}

void music_start_output() { audio_start(); }

void music_play() { audio_play(); }

void music_set_volume(int32_t volume) { audio_set_volume(volume); }

void music_free() { audio_release(); }
