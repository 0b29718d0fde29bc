#pragma once
// The choices kept for the next show: a small text file of `key = value`
// lines in the user's configuration folder. Plain C++, no SDL: the intro
// programs read it at start, and the launcher writes it through them.
//   display = N                      a display, counted from 1
//   scale   = sharp|integer|nearest  how the picture fills it
//   mode    = fullscreen|window      which program the launcher starts
//   sound   = NAME|none              an output as listed, or silence
//   delay   = -500..500              the sound against the picture, ms:
//                                    later when positive, earlier when negative
// The environment wins over the file (QVX_DISPLAY, QVX_SCALE,
// QVX_AUDIO_DEVICE, QVX_SOUND_DELAY), the file over the defaults.
#include <cstdint>
#include <string>
#include <string_view>

// Each value is empty when not chosen.
struct Settings {
  std::string display;
  std::string scale;
  std::string mode;
  std::string sound;
  std::string delay;
};

// The sound delay's bounds, ms.
constexpr int32_t settings_most_delay_ms = 500;

// The file read at most: anything longer is not ours.
constexpr size_t settings_most_bytes = 4096;

// $XDG_CONFIG_HOME/qvx-iv/settings.conf, else ~/.config/qvx-iv/...; on
// Windows %APPDATA%\qvx-iv\settings.conf. Empty when no folder is known.
std::string settings_path();

// True when `value` is one `key` may take; false for an unknown key.
bool settings_value_valid(std::string_view key, std::string_view value);
// Why `key` cannot be `value`, naming the keys or the values there are:
// "scale 'blurry' is not sharp, integer or nearest"; empty when it can.
std::string settings_refusal(std::string_view key, std::string_view value);
// The keys, as a refusal lists them: "display, scale, mode, sound".
std::string settings_keys();
// The member that holds `key`'s value, or nullptr for an unknown key.
std::string* settings_field(Settings& settings, std::string_view key);
// Sets `key` to `value` when both are valid; false otherwise.
bool settings_set(Settings& settings, std::string_view key, std::string_view value);

// The usable lines of a file's text; one pair of quotes around a value,
// double or single, is not part of it. What is ignored is said in `note`,
// one line without its end (empty when nothing was ignored).
Settings settings_parse(std::string_view text, std::string& note);
// The file's text for `settings`, the chosen keys only.
std::string settings_text(const Settings& settings);

// Reads the file at `path`: a missing file is no choice and no note; a file
// that cannot be read, is not text or is too long gives no choices and a
// note, as does anything but a regular file (a folder, a named pipe, a
// device), which is never waited on.
Settings settings_read(const std::string& path, std::string& note);
// Writes the whole file or nothing: a temporary file beside it, renamed over
// it; the folder is made when missing. False, with `error` set, on failure.
bool settings_write(const std::string& path, const Settings& settings, std::string& error);

// One choice: its value, and whether one was made at all. A variable set
// but empty gives way to the file's value; with none there it is a choice
// of "", which the part of the program that takes it refuses.
struct Choice {
  std::string value;
  bool made;
};

// The choices this run takes, read once at its start: each key from its
// variable where the environment has one (QVX_DISPLAY, QVX_SCALE,
// QVX_AUDIO_DEVICE, QVX_SOUND_DELAY), else the file's `saved`. The
// environment's values are the user's word as given: the part of the
// program that takes each says what is wrong with one. `display_saved`
// tells whether the display is the file's (one gone since gives way to the
// primary, where the same number in QVX_DISPLAY is refused).
struct ShowChoices {
  Choice display, scale, sound, delay;
  bool display_saved;
};
ShowChoices show_choices(const Settings& saved);
