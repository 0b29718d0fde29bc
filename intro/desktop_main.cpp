// The desktop programs' start: the show, or what the launcher asks of them.
// (The browser's build starts from main.cpp: it keeps no files and has one
// output.)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "intro/driver.h"
#include "intro/process_end.h"
#include "display/display_choice.h"
#include "intro/settings.h"
#include "intro/run_checks.h"
#include "music/audio_sdl.h"
#include "music/music.h"

namespace {

// What the launcher asks of the programs besides the show:
//   --list-sound             the sound outputs, one a line
//   --setting KEY            the saved value of KEY (empty when none)
//   --save KEY=VALUE...      the saved choices with these changed
//   --test-picture           the setup program's test picture, in place of the show
//   --sync-check             its sync check (intro/run_checks.h), in place of the show
int answer(int argc, char** argv) {
  const std::string command = argv[1];
  if (command == "--list-sound" && argc == 2) return audio_list_outputs();
  std::string note;
  const std::string path = settings_path();
  Settings settings = settings_read(path, note);
  if (command == "--setting" && argc == 3) {
    const std::string* value = settings_field(settings, argv[2]);
    if (value == nullptr) {
      std::fprintf(stderr, "Not a setting: %s\n", settings_refusal(argv[2], "").c_str());
      return 2;
    }
    std::printf("%s\n", value->c_str());
    return 0;
  }
  if (command == "--save" && argc > 2) {
    // Each refusal says what is wrong: the key, or the value and those allowed.
    for (int i = 2; i < argc; ++i) {
      const char* equals = std::strchr(argv[i], '=');
      std::string why;
      if (equals != nullptr)
        why = settings_refusal(std::string(argv[i], equals - argv[i]), equals + 1);
      else
        why.append("'").append(argv[i]).append("' is not KEY=VALUE (the keys: ")
            .append(settings_keys()).append(")");
      if (!why.empty()) {
        std::fprintf(stderr, "Not saved: %s\n", why.c_str());
        return 2;
      }
      settings_set(settings, std::string(argv[i], equals - argv[i]), equals + 1);
    }
    std::string error;
    if (!settings_write(path, settings, error)) {
      std::fprintf(stderr, "The settings were not saved: %s\n", error.c_str());
      return 1;
    }
    std::printf("Saved in %s\n", path.c_str());
    return 0;
  }
  std::fprintf(stderr,
               "usage: %s [--list-sound | --setting KEY | --save KEY=VALUE... | --test-picture |"
               " --sync-check]\n",
               argv[0]);
  return 2;
}

// The choices this run takes, read once: the settings file, the
// environment over it (intro/settings.h), handed to the display and the
// sound. A file that is not usable is said in one line and passed over: it
// never stops a show; nor does a delay that is none, which plays with none.
ShowChoices take_choices() {
  std::string note;
  const Settings saved = settings_read(settings_path(), note);
  if (!note.empty()) {
    std::fprintf(stderr, "Settings %s\n", note.c_str());
    std::fflush(stderr);
  }
  ShowChoices choices = show_choices(saved);
  take_display_choice(choices.display.value, choices.display.made, choices.display_saved,
                      choices.scale.value, choices.scale.made);
  audio_choose_output(choices.sound.value);
  if (!settings_value_valid("delay", choices.delay.value)) {
    if (!choices.delay.value.empty())
      std::fprintf(stderr, "QVX_SOUND_DELAY=%s is not a delay from -%d to +%d ms; the show plays "
                   "with none.\n", choices.delay.value.c_str(), settings_most_delay_ms,
                   settings_most_delay_ms);
    std::fflush(stderr);
    choices.delay.value.clear();
  }
  return choices;
}

}  // namespace

// intro_main returns only when the show could not start (status 1); the
// sound output, if it was started, is stopped on the way out.
int main(int argc, char** argv) {
  const bool test_picture = argc == 2 && std::strcmp(argv[1], "--test-picture") == 0;
  const bool sync_check = argc == 2 && std::strcmp(argv[1], "--sync-check") == 0;
  if (argc > 1 && !test_picture && !sync_check) return answer(argc, argv);
  const ShowChoices choices = take_choices();
  const int32_t delay_ms = choices.delay.value.empty() ? 0 : std::stoi(choices.delay.value);
  if (test_picture) return show_test_picture();
  if (sync_check) return show_sync_check(choices.sound.value, delay_ms);
  music_set_delay(delay_ms);
  audio_set_delay(delay_ms);
  end_process(intro_main());
}
