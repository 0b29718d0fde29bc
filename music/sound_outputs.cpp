/*
 * Lists SDL's playback outputs and feeds clicks to one device by queue; listing and opening each
 * start SDL's audio if needed, so neither relies on the other.
 */
#include "music/sound_outputs.h"

#include <SDL.h>

namespace {

SDL_AudioDeviceID click_device = 0;

bool start_audio() {
  // Ctrl-C and the stop signals are the program's (display/process_guard.h).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // SDL counts subsystem starts, so repeated calls must not add more.
  return SDL_WasInit(SDL_INIT_AUDIO) != 0 || SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

}  // namespace

std::vector<std::string> sound_output_names() {
  std::vector<std::string> outputs;
  if (!start_audio()) return outputs;
  const int count = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_GetAudioDeviceName(i, 0);
    if (name != nullptr) outputs.push_back(name);
  }
  return outputs;
}

bool click_output_open(const std::string& name, int32_t rate, std::string& error) {
  click_output_close();
  if (!start_audio()) {
    error = SDL_GetError();
    return false;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = rate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = 512;
  // The zeroed spec has no callback, which SDL_QueueAudio requires; with no changes allowed, SDL
  // converts to the device's own format.
  click_device = SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), 0, &wanted, nullptr, 0);
  if (click_device == 0) {
    error = SDL_GetError();
    return false;
  }
  // SDL opens devices paused.
  SDL_PauseAudioDevice(click_device, 0);
  return true;
}

void click_output_queue(const int16_t* block, int32_t frames) {
  if (click_device == 0) return;
  // The length is in bytes: 512 frames make 2048.
  SDL_QueueAudio(click_device, block, static_cast<Uint32>(frames) * 2 * sizeof(int16_t));
}

void click_output_close() {
  if (click_device != 0) SDL_CloseAudioDevice(click_device);
  // Zero marks no device, so closing twice is harmless.
  click_device = 0;
}
