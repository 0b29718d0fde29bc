// intro-setup: the setup screen. Lists the displays and the sound outputs,
// shows the saved choices, answers the keys (setup_screen.h), and runs the
// show's programs from its own folder: the test picture, and on "Start" the
// show itself, whose status becomes this program's.
// Our own main, as the show's programs have: SDL's is not linked.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/data_pack.h"
#include "assets/images.h"
#include "display/frame_clock.h"
#include "display/frame_show.h"
#include "display/presenter.h"
#include "display/process_guard.h"
#include "display/sdl_card.h"
#include "display/sdl_start.h"
#include "intro/settings.h"
#include "intro/show_checks.h"
#include "setup/run_program.h"
#include "setup/setup_screen.h"

namespace {

const char title[] = "QVX IV - set up the show";
#ifdef _WIN32
const char program_suffix[] = ".exe";
#else
const char program_suffix[] = "";
#endif

SDL_Window* window = nullptr;
FramePicture picture{nullptr, SDL_PIXELFORMAT_UNKNOWN, nullptr, 0, 0, ScaleMode::sharp};
bool exposed = false;  // the window must be drawn whole
SetupScreen screen;

void say(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

std::vector<SetupDisplay> list_displays() {
  std::vector<SetupDisplay> displays;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_GetDisplayName(i);
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(i, &mode) != 0) mode = SDL_DisplayMode{};
    displays.push_back(SetupDisplay{name != nullptr ? name : "", mode.w, mode.h, mode.refresh_rate});
  }
  return displays;
}

std::vector<std::string> list_outputs() {
  std::vector<std::string> outputs;
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return outputs;
  const int count = SDL_GetNumAudioDevices(0);
  for (int i = 0; i < count; ++i) {
    const char* name = SDL_GetAudioDeviceName(i, 0);
    if (name != nullptr) outputs.push_back(name);
  }
  return outputs;
}

SDL_Rect whole_window(int width, int height) { return SDL_Rect{0, 0, width, height}; }

void present(bool vsync) {
  card_set_vsync(vsync);
  show_frame(window, picture, whole_window, DrawOver{nullptr, nullptr}, exposed);
  exposed = false;
}

void show(const uint32_t* frame) {
  if (!take_frame(&picture, frame)) {
    drop_frame();
    return;
  }
  present_paced(present);
}

// A key as the screen knows it; false for the others.
bool setup_key_of(const SDL_Event& event, SetupKey* key) {
  if (event.type != SDL_KEYDOWN) return false;
  switch (event.key.keysym.sym) {
    case SDLK_UP: *key = SetupKey::up; return true;
    case SDLK_DOWN: *key = SetupKey::down; return true;
    case SDLK_LEFT: *key = SetupKey::left; return true;
    case SDLK_RIGHT: *key = SetupKey::right; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: *key = SetupKey::enter; return true;
    case SDLK_ESCAPE: *key = SetupKey::escape; return true;
    default: return false;
  }
}

// A click on a line chooses it and acts as Enter on a check or "Start", as
// Right on a value. The window is the frame's size and is not resized.
bool click_of(const SDL_Event& event, SetupKey* key) {
  if (event.type != SDL_MOUSEBUTTONDOWN || event.button.button != SDL_BUTTON_LEFT) return false;
  const int32_t line = setup_line_at(event.button.y);
  if (line < 0) return false;
  screen.line = static_cast<SetupLine>(line);
  *key = line >= static_cast<int32_t>(SetupLine::test_picture) ? SetupKey::enter : SetupKey::right;
  return true;
}

// What the show's programs read: the chosen display, scale, sound and delay,
// which match the file once saved and win over an older one before.
void choices_to_environment() {
  const Settings chosen = setup_choices(screen);
  SDL_setenv("QVX_DISPLAY", chosen.display.c_str(), 1);
  SDL_setenv("QVX_SCALE", chosen.scale.c_str(), 1);
  SDL_setenv("QVX_SOUND_DELAY", chosen.delay.c_str(), 1);
  if (!chosen.sound.empty()) SDL_setenv("QVX_AUDIO_DEVICE", chosen.sound.c_str(), 1);
}

std::string sibling(const char* name) {
  char* base = SDL_GetBasePath();
  std::string path = base != nullptr ? base : "./";
  SDL_free(base);
  return path + name + program_suffix;
}

std::string show_program() {
  return sibling(screen.full_screen ? "intro-fullscreen" : "intro-windowed");
}

// The test picture from the show's program, this window out of the way
// meanwhile; keys pressed for it are not this screen's.
void run_test_picture() {
  choices_to_environment();
  SDL_HideWindow(window);
  run_and_wait(show_program(), "--test-picture");
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEBUTTONUP);
  exposed = true;
}

// Once a second a white flash and, from the same frame count, a click on the
// chosen output, until a key. A frame's sound is queued as the frame is
// shown.
void run_sync_check() {
  const Settings chosen = setup_choices(screen);
  SDL_AudioDeviceID device = 0;
  if (chosen.sound != "none") {
    SDL_AudioSpec wanted{};
    wanted.freq = sync_sample_rate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 512;
    const char* name = chosen.sound.empty() ? nullptr : chosen.sound.c_str();
    device = SDL_OpenAudioDevice(name, 0, &wanted, nullptr, 0);
    if (device == 0) say(std::string("The sync check has no sound: ") + SDL_GetError());
  }
  if (device != 0) SDL_PauseAudioDevice(device, 0);
  std::vector<int16_t> block(2 * sync_samples_per_frame);
  const Uint32 block_bytes = static_cast<Uint32>(block.size() * sizeof(int16_t));
  exposed = true;
  for (int64_t frame = 0;; ++frame) {
    SDL_Event event;
    bool key = false;
    while (SDL_PollEvent(&event))
      if (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN) key = true;
    if (key || guard_close_requested()) break;
    draw_sync_frame(frame);
    sync_sound(frame, block.data());
    // Only the blocks that hold the click are queued: the output plays
    // silence while its queue is empty, so the click leaves with no sound
    // queued before it, the device's own buffer (512 sample frames) its
    // only lag behind the flash.
    const bool sounding = std::any_of(block.begin(), block.end(), [](int16_t v) { return v != 0; });
    if (device != 0 && sounding) SDL_QueueAudio(device, block.data(), block_bytes);
    show(Frame);
  }
  if (device != 0) SDL_CloseAudioDevice(device);
  exposed = true;
}

bool open_window() {
  if (!sdl_video_start(title)) return display_failure() != 0;
  window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, frame_width,
                            frame_height, 0);
  if (window == nullptr) return display_failure() != 0;
  set_window_icon(window);
  const bool card = card_start(window);
  if (!card && SDL_GetWindowSurface(window) == nullptr) return display_failure() != 0;
  if (!start_picture(window, frame_width, frame_height, ScaleMode::sharp, &picture))
    return display_failure() != 0;
  window_ready(window);
  guard_take_signals();
  return true;
}

void close_window() {
  picture.frame = nullptr;
  card_stop();
  SDL_DestroyWindow(window);
  window = nullptr;
  SDL_Quit();
}

// Saves the choices and hands over to the show. A file that cannot be
// written is said and the show starts all the same.
int start_show() {
  std::string error;
  if (!settings_write(settings_path(), setup_choices(screen), error))
    say("The settings were not saved: " + error);
  choices_to_environment();
  const std::string program = show_program();
  close_window();
  const int status = run_instead(program);
  return status < 0 ? 1 : status;
}

}  // namespace

// The setup program has no show: a lost display or a close ends it at once.
void presenter_escape() { std::exit(0); }
void presenter_close() { std::exit(0); }
void presenter_display_lost() { std::_Exit(1); }

int main(int, char**) {
  SDL_SetMainReady();
  std::string note;
  const Settings saved = settings_read(settings_path(), note);
  if (!note.empty()) say("Settings " + note);
  allocate_blocks();
  if (!read_data_pack("data.qvx")) {
    // Started from another folder, or the file damaged: said as the show
    // says it, in a box too for a program started from a file manager.
    const char message[] = "Error reading data, get a fresh copy.";
    say(message);
    show_message(message);
    return 1;
  }
  if (!open_window()) return 1;
  screen = setup_open(list_displays(), list_outputs(), saved);
  for (;;) {
    SDL_Event event;
    SetupAction action = SetupAction::stay;
    while (action == SetupAction::stay && SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT ||
          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
        action = SetupAction::leave;
      if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED)
        exposed = true;
      card_take_event(event);
      SetupKey key{};
      if (setup_key_of(event, &key) || click_of(event, &key)) action = setup_key(screen, key);
    }
    if (guard_close_requested()) action = SetupAction::leave;
    switch (action) {
      case SetupAction::leave: close_window(); return 0;
      case SetupAction::start: return start_show();
      case SetupAction::test_picture: run_test_picture(); break;
      case SetupAction::sync_check: run_sync_check(); break;
      case SetupAction::stay: break;
    }
    draw_setup_screen(screen);
    show(Frame);
  }
}
