// The audio layer on SDL's default output device. SDL renders on its own
// thread through fill_output; every change to the player is made under
// player_mutex, from whichever thread.
//
// A lost output (a sound server that stops, a device unplugged) does not stop
// the show: a watcher thread of this layer notices SDL's report, closes the
// output and tries to open one again every second, so that neither the
// show's thread nor its frames ever wait on the sound system. When an output
// comes back, the music moves on by the time it was silent before it plays:
// it comes back in step with the show, not where it stopped.
#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "music/audio_layer.h"
#include "music/module_player.h"

#ifndef QVX_SDL_EXPECTED_MAJOR
#define QVX_SDL_EXPECTED_MAJOR SDL_MAJOR_VERSION
#endif

namespace {

constexpr int32_t buffer_frames = 1024;       // about 23 ms a callback
constexpr int32_t fade_wait_ms = 200;         // longest wait for the closing ramp
constexpr int32_t watch_interval_ms = 100;    // how often the watcher looks at the output
constexpr int32_t reopen_interval_ms = 1000;  // between attempts to open a lost output

SDL_AudioDeviceID device = 0;  // 0: no device open
bool audio_started = false;    // SDL's audio subsystem is initialised
std::mutex player_mutex;       // guards the player

// The watcher runs from audio_start to audio_release; while it runs, only it
// touches `device` and `audio_started`.
std::thread watcher;
std::mutex watcher_mutex;
std::condition_variable watcher_wake;
bool watcher_stop = false;  // under watcher_mutex

// Scratch for the sample frames skipped after a loss.
int16_t skipped[buffer_frames * 2];

void SDLCALL fill_output(void*, Uint8* stream, int length) {
  std::lock_guard<std::mutex> hold(player_mutex);
  player_render(reinterpret_cast<int16_t*>(stream), length / 4);
}

// Starts SDL's audio and opens the default output, paused; 0 on failure.
SDL_AudioDeviceID open_output() {
  // On its own, so that a failing audio driver cannot take the video with it.
  if (!audio_started) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
    audio_started = true;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = output_rate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = buffer_frames;
  wanted.callback = fill_output;
  // No changes allowed: SDL converts to whatever the device really takes.
  return SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
}

// Closes the output and SDL's audio.
void close_output() {
  if (device != 0) SDL_CloseAudioDevice(device);
  device = 0;
  if (audio_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio_started = false;
}

// Moves the music on by `ms` milliseconds, a buffer at a time.
void skip_music(uint64_t ms) {
  for (uint64_t left = ms * output_rate / 1000; left > 0;) {
    const int32_t frames = left < buffer_frames ? static_cast<int32_t>(left) : buffer_frames;
    std::lock_guard<std::mutex> hold(player_mutex);
    player_render(skipped, frames);
    left -= static_cast<uint64_t>(frames);
  }
}

void watch_output() {
  uint64_t silent_since = 0;  // ms (SDL ticks) when the output was lost; 0: not lost
  uint64_t next_try = 0;      // ms
  std::unique_lock<std::mutex> hold(watcher_mutex);
  while (!watcher_wake.wait_for(hold, std::chrono::milliseconds(watch_interval_ms),
                                [] { return watcher_stop; })) {
    if (device != 0 && SDL_GetAudioDeviceStatus(device) != SDL_AUDIO_STOPPED) continue;
    const uint64_t now = SDL_GetTicks64();
    if (device != 0) {
      // SDL's driver stays; each open connects to the sound server anew.
      SDL_CloseAudioDevice(device);
      device = 0;
      silent_since = now;
      next_try = now + reopen_interval_ms;
      continue;
    }
    if (now < next_try) continue;
    next_try = now + reopen_interval_ms;
    const SDL_AudioDeviceID reopened = open_output();
    if (reopened == 0) continue;
    skip_music(SDL_GetTicks64() - silent_since);
    device = reopened;
    SDL_PauseAudioDevice(device, 0);
  }
}

void stop_watcher() {
  if (!watcher.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(watcher_mutex);
    watcher_stop = true;
  }
  watcher_wake.notify_all();
  watcher.join();
}

bool still_sounding() {
  std::lock_guard<std::mutex> hold(player_mutex);
  return player_sounding();
}

}  // namespace

bool audio_version_matches() {
  SDL_version linked;
  SDL_GetVersion(&linked);
  return linked.major == QVX_SDL_EXPECTED_MAJOR && player_version_matches();
}

bool audio_open_device() {
  device = open_output();
  return device != 0;
}

bool audio_load_module(const uint8_t* data, size_t size) {
  std::lock_guard<std::mutex> hold(player_mutex);
  return player_load(data, size);
}

void audio_start() {
  if (device == 0 || watcher.joinable()) return;
  SDL_PauseAudioDevice(device, 0);
  watcher_stop = false;
  watcher = std::thread(watch_output);
}

void audio_play() {
  std::lock_guard<std::mutex> hold(player_mutex);
  player_restart();
}

void audio_set_volume(int32_t volume) {
  std::lock_guard<std::mutex> hold(player_mutex);
  player_set_volume(volume);
}

void audio_release() {
  stop_watcher();
  if (device != 0) {
    {
      std::lock_guard<std::mutex> hold(player_mutex);
      player_fade_out();
    }
    // Let the ramp down and a silent buffer reach the device before it closes.
    if (SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_PLAYING)
      for (int32_t waited = 0; waited < fade_wait_ms && still_sounding(); waited += 2) SDL_Delay(2);
    SDL_PauseAudioDevice(device, 1);
  }
  close_output();
  std::lock_guard<std::mutex> hold(player_mutex);
  player_free();
}
