// The audio layer on SDL's output: the one chosen (audio_choose_output, as
// `intro-windowed --list-sound` lists them; "none" for silence), else the
// system's default. A named output that is not there (its cable pulled since
// it was chosen) does not stop a party show: it plays on the default and says
// so in one line. The sound is rendered in
// the capture's blocks: 735 sample frames (1/60 s) for each shown frame,
// rendered by the show's thread when the driver shows the frame
// (audio_frame), after that frame's changes to the music, into a queue
// that SDL's callback plays from. The live output thus plays the capture's
// samples, block for block. Where the queue runs dry (the output runs ahead
// of the show) the callback renders the next blocks itself; where it holds
// enough (the show runs ahead) the show skips a block: either way the music
// goes on without a gap or a jump, only a block earlier or later against the
// picture. Every change to the player is made under player_mutex.
//
// The sound delay's output part (music/sound_delay.h) is a ring between the
// queue and SDL: what the callback takes from the queue comes out of the
// ring that many sample frames later, so that the whole sound, from its
// first note to the fade after the show, moves by the same amount, and the
// queue keeps its pace with the frames as it has without one.
//
// A lost output (a sound server that stops, a device unplugged) does not stop
// the show: a watcher thread of this layer notices SDL's report, closes the
// output and tries to open one again every second, so that neither the
// show's thread nor its frames ever wait on the sound system. When an output
// comes back, the music moves on by the time it was silent before it plays:
// it comes back in step with the show, not where it stopped.
#include "music/audio_sdl.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "music/audio_layer.h"
#include "music/capture_audio.h"
#include "music/module_player.h"
#include "music/sound_delay.h"

#ifndef QVX_SDL_EXPECTED_MAJOR
#define QVX_SDL_EXPECTED_MAJOR SDL_MAJOR_VERSION
#endif

namespace {

// SDL's buffer, 23 ms a callback. With the show in a window on a sound
// server (PulseAudio, a null sink) the program and the server take 6.4 % of
// a core together at 1024 sample frames, 8.5 % at 512, 5.5 % at 2048 and
// 4.8 % at 4096; but the queue runs dry, and the music moves a block against
// the picture, in steps of a callback: at 2048 the sound's start came up to
// 40 ms off where the sound delay put it, at 1024 within two frames.
constexpr int32_t buffer_frames = 1024;
constexpr int32_t fade_wait_ms = 300;         // longest wait for the queue and the closing ramp
constexpr int32_t watch_interval_ms = 100;    // how often the watcher looks at the output
constexpr int32_t reopen_interval_ms = 1000;  // between attempts to open a lost output
constexpr int32_t block_frames = capture_frame_samples;  // one shown frame's sound
// The queue: the show stops adding blocks at this many (133 ms), which only a
// show running ahead of the output reaches.
constexpr int32_t queue_blocks = 8;
constexpr int32_t most_margin_blocks = 4;
constexpr int32_t queue_frames = queue_blocks * block_frames + 4 * buffer_frames;

// The ring of the sound delay, interleaved stereo; under player_mutex.
constexpr int32_t most_delay_frames = sound_delay_output_frames(500);
int16_t delay_ring[2 * most_delay_frames];
int32_t delay_frames = 0;     // its length; 0: no delay
int32_t delay_at = 0;         // the sample frame it gives out next

SDL_AudioDeviceID device = 0;  // 0: no device open
std::string output_name;       // the output chosen by name; empty: the default
bool audio_started = false;    // SDL's audio subsystem is initialised
std::mutex player_mutex;       // guards the player and the queue

// Rendered sample frames not yet played, a ring of interleaved stereo
// samples; under player_mutex.
int16_t queue[2 * queue_frames];
int32_t queue_start = 0;    // sample frame the output plays next
int32_t queue_length = 0;   // sample frames waiting
int32_t margin_blocks = 1;  // blocks rendered ahead when the queue runs dry
uint64_t frames_out = 0;    // sample frames handed to SDL since the output started

// The watcher runs from audio_start to audio_release; while it runs, only it
// touches `device` and `audio_started`.
std::thread watcher;
std::mutex watcher_mutex;
std::condition_variable watcher_wake;
bool watcher_stop = false;  // under watcher_mutex

// One block: rendered here, then copied into the queue or dropped.
int16_t block[2 * block_frames];

// Renders the next block onto the end of the queue; under player_mutex.
void queue_block() {
  player_render(block, block_frames);
  for (int32_t i = 0; i < block_frames; ++i) {
    const int32_t at = (queue_start + queue_length + i) % queue_frames;
    queue[2 * at] = block[2 * i];
    queue[2 * at + 1] = block[2 * i + 1];
  }
  queue_length += block_frames;
}

// Empties the ring; under player_mutex.
void clear_delay() {
  std::fill(delay_ring, delay_ring + 2 * delay_frames, int16_t{0});
  delay_at = 0;
}

// Passes the output's `frames` sample frames through the ring; under
// player_mutex.
void delay_output(int16_t* out, int32_t frames) {
  for (int16_t* frame = out; frame < out + 2 * frames; frame += 2) {
    int16_t* held = delay_ring + 2 * delay_at;
    const int16_t left = frame[0], right = frame[1];
    frame[0] = held[0];
    frame[1] = held[1];
    held[0] = left;
    held[1] = right;
    if (++delay_at == delay_frames) delay_at = 0;
  }
}

void SDLCALL fill_output(void*, Uint8* stream, int length) {
  std::lock_guard<std::mutex> hold(player_mutex);
  int16_t* out = reinterpret_cast<int16_t*>(stream);
  const int32_t frames = std::min(length / 4, 2 * buffer_frames);
  // Run dry: the output is ahead of the show (a frame came late). The next
  // blocks are rendered here, and a margin more, so that the show's next
  // frames find blocks waiting; each time this happens the margin grows by a
  // block, up to the most a late frame should need.
  if (queue_length < frames) {
    while (queue_length < frames + margin_blocks * block_frames) queue_block();
    margin_blocks = std::min(margin_blocks + 1, most_margin_blocks);
  }
  for (int32_t i = 0; i < frames; ++i) {
    out[2 * i] = queue[2 * queue_start];
    out[2 * i + 1] = queue[2 * queue_start + 1];
    queue_start = (queue_start + 1) % queue_frames;
  }
  queue_length -= frames;
  if (delay_frames > 0) delay_output(out, frames);
  frames_out += static_cast<uint64_t>(frames);
  // SDL asks for the size it was given; anything more stays silent.
  std::memset(stream + 4 * frames, 0, static_cast<size_t>(length - 4 * frames));
}

// Starts SDL's audio subsystem; false on failure.
bool start_audio() {
  // On its own, so that a failing audio driver cannot take the video with it.
  if (!audio_started) {
    // SDL's own signal handlers would turn Ctrl-C into a quit event that no
    // one reads before the show's first frame: the presenter takes signals.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    audio_started = true;
  }
  return true;
}

// Starts SDL's audio and opens the output `name` (nullptr: the default),
// paused; 0 on failure.
SDL_AudioDeviceID open_output(const char* name) {
  if (!start_audio()) return 0;
  SDL_AudioSpec wanted{};
  wanted.freq = output_rate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = 2;
  wanted.samples = buffer_frames;
  wanted.callback = fill_output;
  // No changes allowed: SDL converts to whatever the device really takes.
  return SDL_OpenAudioDevice(name, 0, &wanted, nullptr, 0);
}

// The chosen output, else the default.
SDL_AudioDeviceID open_chosen_output() {
  if (!output_name.empty()) {
    const SDL_AudioDeviceID named = open_output(output_name.c_str());
    if (named != 0) return named;
  }
  return open_output(nullptr);
}

// Closes the output and SDL's audio.
void close_output() {
  if (device != 0) SDL_CloseAudioDevice(device);
  device = 0;
  if (audio_started) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audio_started = false;
}

// Moves the music on by `ms` milliseconds, a block at a time, past what
// waited in the queue when the output was lost.
void skip_music(uint64_t ms) {
  std::lock_guard<std::mutex> hold(player_mutex);
  queue_length = 0;
  clear_delay();
  for (uint64_t left = ms * output_rate / 1000; left >= block_frames; left -= block_frames)
    player_render(block, block_frames);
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
    const SDL_AudioDeviceID reopened = open_chosen_output();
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

// True until the closing ramp, what waited before SDL behind it (the queue,
// the delay's ring) and a silent buffer were handed to SDL. `until` is 0 until
// the ramp is rendered, then the count of frames out that ends the wait.
bool still_sounding(uint64_t& until) {
  std::lock_guard<std::mutex> hold(player_mutex);
  if (player_sounding()) return true;
  if (until == 0) until = frames_out + queue_length + delay_frames + buffer_frames;
  return frames_out < until;
}

}  // namespace

bool audio_version_matches() {
  SDL_version linked;
  SDL_GetVersion(&linked);
  return linked.major == QVX_SDL_EXPECTED_MAJOR && player_version_matches();
}

void audio_choose_output(const std::string& name) { output_name = name; }

bool audio_open_device() {
  // Silence as --no-sound has it: SDL's driver that plays nothing, so that
  // the show keeps its pace and its music's course.
  if (output_name == "none") {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    output_name.clear();
  }
  if (!output_name.empty()) {
    device = open_output(output_name.c_str());
    if (device != 0) return true;
    std::fprintf(stderr, "The sound output \"%s\" is not there; the show plays on the default output.\n",
                 output_name.c_str());
    std::fflush(stderr);
  }
  device = open_output(nullptr);
  return device != 0;
}

int audio_list_outputs() {
  if (!start_audio()) {
    std::fprintf(stderr, "Can't initialize device: %s\n", SDL_GetError());
    return 1;
  }
  // Empty where SDL cannot tell (before 2.24, or a driver without names).
  std::string default_output;
#if SDL_VERSION_ATLEAST(2, 24, 0)
  char* default_name = nullptr;
  SDL_AudioSpec format;
  if (SDL_GetDefaultAudioInfo(&default_name, &format, 0) == 0 && default_name != nullptr) {
    default_output = default_name;
    SDL_free(default_name);
  }
#endif
  const int count = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_GetAudioDeviceName(i, 0);
    if (name == nullptr) continue;
    const bool is_default = !default_output.empty() && default_output == name;
    std::printf("%s%s\n", name, is_default ? "  (default)" : "");
  }
  std::fflush(stdout);
  close_output();
  return 0;
}

bool audio_load_module(const uint8_t* data, size_t size) {
  std::lock_guard<std::mutex> hold(player_mutex);
  return player_load(data, size);
}

void audio_start() {
  if (device == 0 || watcher.joinable()) return;
  {
    std::lock_guard<std::mutex> hold(player_mutex);
    queue_start = 0;
    queue_length = 0;
    margin_blocks = 1;
    clear_delay();
  }
  SDL_PauseAudioDevice(device, 0);
  watcher_stop = false;
  watcher = std::thread(watch_output);
}

void audio_set_delay(int32_t ms) {
  std::lock_guard<std::mutex> hold(player_mutex);
  delay_frames = std::clamp(sound_delay_output_frames(ms), 0, most_delay_frames);
  clear_delay();
}

void audio_play() {
  std::lock_guard<std::mutex> hold(player_mutex);
  player_restart();
}

void audio_set_volume(int32_t volume) {
  std::lock_guard<std::mutex> hold(player_mutex);
  player_set_volume(volume);
}

void audio_frame() {
  std::lock_guard<std::mutex> hold(player_mutex);
  if (queue_length < queue_blocks * block_frames) queue_block();
}

void audio_release() {
  stop_watcher();
  if (device != 0) {
    {
      std::lock_guard<std::mutex> hold(player_mutex);
      player_fade_out();
    }
    // Let the ramp down, all sound before it and a silent buffer reach the
    // device before it closes.
    const int32_t most_wait_ms = fade_wait_ms + (queue_frames + delay_frames) * 1000 / output_rate;
    uint64_t until = 0;
    if (SDL_GetAudioDeviceStatus(device) == SDL_AUDIO_PLAYING)
      for (int32_t waited = 0; waited < most_wait_ms && still_sounding(until); waited += 2) SDL_Delay(2);
    SDL_PauseAudioDevice(device, 1);
  }
  close_output();
  std::lock_guard<std::mutex> hold(player_mutex);
  player_free();
}
