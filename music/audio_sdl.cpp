// The audio layer on SDL's default output device. SDL renders on its own
// thread through fill_output; every change the program's thread makes to the
// player is made under the device lock.
#include <SDL.h>

#include "music/audio_layer.h"
#include "music/module_player.h"

#ifndef QVX_SDL_EXPECTED_MAJOR
#define QVX_SDL_EXPECTED_MAJOR SDL_MAJOR_VERSION
#endif

namespace {

constexpr int32_t buffer_frames = 1024;  // about 23 ms a callback
constexpr int32_t fade_wait_ms = 200;    // longest wait for the closing ramp

SDL_AudioDeviceID device = 0;    // 0: no device open
bool audio_started = false;      // SDL's audio subsystem is initialised

void SDLCALL fill_output(void*, Uint8* stream, int length) {
  player_render(reinterpret_cast<int16_t*>(stream), length / 4);
}

void lock() {
  if (device != 0) SDL_LockAudioDevice(device);
}

void unlock() {
  if (device != 0) SDL_UnlockAudioDevice(device);
}

bool still_sounding() {
  lock();
  bool sounding = player_sounding();
  unlock();
  return sounding;
}

}  // namespace

bool audio_version_matches() {
  SDL_version linked;
  SDL_GetVersion(&linked);
  return linked.major == QVX_SDL_EXPECTED_MAJOR && player_version_matches();
}

bool audio_open_device() {
  // On its own, so that a failing audio driver cannot take the video with it.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  audio_started = true;
  SDL_AudioSpec wanted{};
  wanted.freq = output_rate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = buffer_frames;
  wanted.callback = fill_output;
  // No changes allowed: SDL converts to whatever the device really takes.
  device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  return device != 0;
}

bool audio_load_module(const uint8_t* data, size_t size) {
  lock();
  bool loaded = player_load(data, size);
  unlock();
  return loaded;
}

void audio_start() {
  if (device != 0) SDL_PauseAudioDevice(device, 0);
}

void audio_play() {
  lock();
  player_restart();
  unlock();
}

void audio_set_volume(int32_t volume) {
  lock();
  player_set_volume(volume);
  unlock();
}

void audio_release() {
  if (device != 0) {
    lock();
    player_fade_out();
    unlock();
    // Let the ramp down and a silent buffer reach the device before it closes.
    if (SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_PLAYING)
      for (int32_t waited = 0; waited < fade_wait_ms && still_sounding(); waited += 2) SDL_Delay(2);
    SDL_PauseAudioDevice(device, 1);
    SDL_CloseAudioDevice(device);
    device = 0;
  }
  player_free();
  if (audio_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio_started = false;
}
