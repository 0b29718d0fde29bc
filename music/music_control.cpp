#include "assets/data_pack.h"
#include "music/audio_layer.h"
#include "music/music.h"

MusicOpen music_open() {
  if (!audio_version_matches()) return MusicOpen::other_version;
  if (!audio_open_device()) return MusicOpen::no_device;
  // The whole block goes to the loader; the zeros after the module do no harm.
  if (!audio_load_module(MusicModule, music_module_size)) return MusicOpen::unplayable;
  return MusicOpen::ready;
}

void music_start_output() { audio_start(); }

void music_play() { audio_play(); }

void music_frame() { audio_frame(); }

void music_set_volume(int32_t volume) { audio_set_volume(volume); }

void music_free() { audio_release(); }
