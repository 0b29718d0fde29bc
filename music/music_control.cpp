#include "assets/data_pack.h"
#include "music/audio_layer.h"
#include "music/music.h"
#include "music/sound_delay.h"

namespace {

int32_t lead_frames = 0;

}  // namespace

MusicOpen music_open() {
  if (!audio_version_matches()) return MusicOpen::other_version;
  if (!audio_open_device()) return MusicOpen::no_device;
  // The whole block goes to the loader; the zeros after the module do no harm.
  if (!audio_load_module(MusicModule, music_module_size)) return MusicOpen::unplayable;
  return MusicOpen::ready;
}

void music_start_output() { audio_start(); }

void music_play() { audio_play(); }

void music_set_delay(int32_t ms) { lead_frames = sound_delay_lead_frames(ms); }

int32_t music_lead_frames() { return lead_frames; }

void music_frame() { audio_frame(); }

void music_set_volume(int32_t volume) { audio_set_volume(volume); }

void music_free() { audio_release(); }
