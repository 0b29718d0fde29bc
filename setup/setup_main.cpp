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
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/data_pack.h"
#include "assets/images.h"
#include "display/display_choice.h"
#include "display/process_guard.h"
#include "display/sdl_start.h"
#include "display/sdl_window.h"
#include "intro/process_end.h"
#include "intro/settings.h"
#include "intro/show_checks.h"
#include "music/sound_outputs.h"
#include "setup/run_program.h"
#include "setup/setup_screen.h"

namespace {

const char title[] = "QVX IV - set up the show";
#ifdef _WIN32
const char program_suffix[] = ".exe";
#else
const char program_suffix[] = "";
#endif

SetupScreen screen;

void say(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
}

std::vector<SetupDisplay> list_displays() {
  std::vector<SetupDisplay> displays;
  for (const DisplayFacts& d : displays_now())
    displays.push_back(SetupDisplay{d.name, d.mode_width, d.mode_height, d.refresh_hz});
  return displays;
}

void show(const uint32_t* frame) { window_present(frame, WindowOver{nullptr, {0, 0, 0, 0}}); }

// A key as the screen knows it; false for the others.
bool setup_key_of(const SDL_Event& event, SetupKey* key) {
  if (event.type != SDL_KEYDOWN) return false;
  switch (event.key.keysym.sym) {
    case SDLK_UP: *key = SetupKey::up; return true;
    case SDLK_DOWN: *key = SetupKey::down; return true;
    case SDLK_LEFT: *key = SetupKey::left; return true;
    case SDLK_RIGHT: *key = SetupKey::right; return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      // A held Enter does not start a check again once it is over.
      if (event.key.repeat != 0) return false;
      *key = SetupKey::enter;
      return true;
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

// A check from the show's program, this window out of the way meanwhile;
// keys pressed for it are not this screen's. Its standard output into
// `output` where given. False, with a note, when it could not start.
bool run_check(const char* name, const char* argument, std::string* output) {
  const std::string program = show_program();
  std::error_code error;
  if (!std::filesystem::is_regular_file(program, error)) {
    const std::string line = std::string("The ") + name + " could not start: " + program +
                             " is not there.";
    say(line);
    setup_note(screen, line);
    return false;
  }
  choices_to_environment();
  SDL_HideWindow(window_handle());
  const bool started = run_and_wait(program, argument, output) >= 0;
  if (!started)
    setup_note(screen, std::string("The ") + name + " could not start: " + program +
                           " would not run.");
  // What came for the check is dropped before the window is back, so that
  // whatever comes once it is shown is this screen's.
  SDL_PumpEvents();
  SDL_FlushEvents(SDL_KEYDOWN, SDL_MOUSEBUTTONUP);
  SDL_ShowWindow(window_handle());
  SDL_RaiseWindow(window_handle());
  window_send_whole();
  return started;
}

void run_test_picture() { run_check("test picture", "--test-picture", nullptr); }

// The sync check where the show will be: on the chosen display, full screen
// or window, in the chosen scale, the click on the chosen output. Left and
// Right there change the delay; the last it said comes back to this screen.
void run_sync_check() {
  std::string output;
  if (!run_check("sync check", "--sync-check", &output)) return;
  std::string ignored;
  const Settings said = settings_parse(output, ignored);
  if (settings_value_valid("delay", said.delay)) screen.delay = std::stoi(said.delay);
}

bool open_window() {
  if (!sdl_video_start(title)) return display_failure() != 0;
  const WindowPlan plan{title,
                        SDL_Rect{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, frame_width,
                                 frame_height},
                        0, false, nullptr,
                        PictureFit{frame_width, frame_height, ScaleMode::sharp, false}};
  if (!window_open(plan)) return false;
  window_ready();
  guard_take_signals();
  return true;
}

void close_window() {
  window_close();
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

// The setup program has no show and no music: a lost display ends it at once.
void end_process_now(int status) { std::_Exit(status); }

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
  screen = setup_open(list_displays(), sound_output_names(), saved);
  for (const std::string& line : screen.notes) say(line);
  // On the screen the home folder is "~", for the row's room.
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home != '\0' && note.rfind(std::string(home) + "/", 0) == 0)
    note = std::string("~").append(note, std::strlen(home), std::string::npos);
  if (!note.empty()) screen.notes.push_back("Settings " + note);
  for (;;) {
    SDL_Event event;
    SetupAction action = SetupAction::stay;
    while (action == SetupAction::stay && SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT ||
          (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE))
        action = SetupAction::leave;
      window_take_event(event);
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
