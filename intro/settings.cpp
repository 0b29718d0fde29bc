/*
 * Turns the user's choices into text and back, and decides for a run whether the environment or
 * the saved file has the say. One table of keys drives both directions: parsing, checking, refusal
 * messages and writing all go through it, so they agree on which keys and values exist. Reading
 * checks the file's kind, size and encoding before the parser sees a byte, and each kept value has
 * passed its key's check. Trouble with the file ends up in a note and leaves the affected choices
 * empty. No state is held between calls.
 */
#include "intro/settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

constexpr size_t most_value_bytes = 255;
constexpr int32_t most_noted_lines = 3;

// Takes '\r' off the end only, so a file with CRLF line ends parses like one with LF. The result
// is a view into the caller's text and lives no longer than that text.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Text: UTF-8 without control characters but tabs and line ends. A binary
// file, or one in another encoding, fails at once.
bool is_text(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
      if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return false;
      ++i;
      continue;
    }
    // The lead byte tells how many bytes follow: 0xe2 gives 2, 0xc3 gives 1. Zero means no valid
    // lead: a stray continuation byte (0x80 to 0xbf), 0xc0 or 0xc1, which could only start
    // overlong forms, or anything from 0xf5 up.
    const size_t more = c >= 0xf0 && c < 0xf5 ? 3 : c >= 0xe0 && c < 0xf0 ? 2 : c >= 0xc2 && c < 0xe0 ? 1 : 0;
    // The last byte of the sequence, at i + more, has to lie inside the text, or the loop below
    // would read past its end.
    if (more == 0 || i + more >= s.size()) return false;
    for (size_t k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
    i += more + 1;
  }
  return true;
}

bool is_display(std::string_view v) {
  // Refusing a leading zero rules out 0 itself and gives each display one spelling: "7" passes,
  // "07" does not.
  if (v.empty() || v.size() > 2 || v[0] == '0') return false;
  for (char c : v)
    if (c < '0' || c > '9') return false;
  return true;
}

// A whole number of ms with an optional sign, within the bounds.
bool is_delay(std::string_view v) {
  if (!v.empty() && (v[0] == '+' || v[0] == '-')) v.remove_prefix(1);
  // At most three digits keeps the sum at 999 or less, so it cannot overflow. Leading zeros count
  // as digits: "050" passes, "0500" does not.
  if (v.empty() || v.size() > 3) return false;
  int32_t ms = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return false;
    ms = 10 * ms + (c - '0');
  }
  // The sign is already gone, so this one comparison bounds both directions: "-500" and "+500"
  // pass, "-501" does not.
  return ms <= settings_most_delay_ms;
}

// A name has to fit on one line of the file: blanks at its ends would be trimmed off on reading,
// and a line end, which is_text lets through, would split it in two.
bool is_output_name(std::string_view v) {
  return !v.empty() && v.size() <= most_value_bytes && trim(v) == v &&
         v.find('\n') == std::string_view::npos && is_text(v);
}

// The keys, one row each: where the value goes, and which values it takes:
// one of `words` ("|" between them), else those `valid` takes, which
// `allowed` names for a refusal. The file is written in this order.
struct Key {
  std::string_view name;
  std::string Settings::*field;
  std::string_view words;
  // Null for a key that goes by `words`; takes and allowed_of both branch on this, and `allowed`
  // is read only when it is set.
  bool (*valid)(std::string_view);
  std::string_view allowed;
};

const Key keys[] = {
    {"display", &Settings::display, "", is_display, "a display's number from 1 to 99"},
    {"scale", &Settings::scale, "sharp|integer|nearest", nullptr, ""},
    {"mode", &Settings::mode, "fullscreen|window", nullptr, ""},
    {"sound", &Settings::sound, "", is_output_name,
     "an output's name (at most 255 bytes, as --list-sound gives it) or none"},
    {"delay", &Settings::delay, "", is_delay, "a whole number of ms from -500 to +500"},
};

const Key* key_of(std::string_view name) {
  for (const Key& key : keys)
    if (key.name == name) return &key;
  return nullptr;
}

bool takes(const Key& key, std::string_view value) {
  if (key.valid != nullptr) return key.valid(value);
  // Whole words are compared, one per turn. For "integer" the first bar is at 5 and "sharp"
  // differs; six characters go, and the next word matches. With no bar left, substr takes the
  // rest, the last word. An empty value matches none.
  for (std::string_view words = key.words;;) {
    const size_t bar = words.find('|');
    if (words.substr(0, bar) == value) return true;
    if (bar == std::string_view::npos) return false;
    words.remove_prefix(bar + 1);
  }
}

// "sharp, integer or nearest" from "sharp|integer|nearest".
std::string allowed_of(const Key& key) {
  if (key.valid != nullptr) return std::string(key.allowed);
  std::string text;
  for (std::string_view words = key.words;;) {
    const size_t bar = words.find('|');
    text += words.substr(0, bar);
    if (bar == std::string_view::npos) return text;
    words.remove_prefix(bar + 1);
    // Looks at what remains after the word just added: another bar means at least two words are
    // still to come, so a comma; none means the next is the last, so "or".
    text += words.find('|') == std::string_view::npos ? " or " : ", ";
  }
}

// A value or key as a message quotes it: at most 40 bytes, cut between
// characters, "..." where it was cut.
std::string quoted(std::string_view s) {
  constexpr size_t most = 40;
  size_t end = s.size();
  if (end > most) {
    // s[end] is the first byte left out. While it is a continuation byte the cut would split a
    // character, so it moves back: a three-byte character at 39 to 41 moves the cut from 40 to 39
    // and is dropped whole.
    end = most;
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xc0) == 0x80) --end;
  }
  std::string text = "'";
  text.append(s.substr(0, end));
  if (end < s.size()) text += "...";
  return text += "'";
}

// One pair of quotes around a value, as a hand-written file may have them.
std::string_view unquoted(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// The variable's value where it is set and not empty, else the file's
// where it has one, else the variable's, empty, or no choice.
Choice chosen(const char* name, const std::string& saved) {
  const char* now = std::getenv(name);
  if (now != nullptr && *now != '\0') return Choice{now, true};
  if (!saved.empty()) return Choice{saved, true};
  return Choice{"", now != nullptr};
}

}  // namespace

std::string settings_path() {
  const std::string tail = "qvx-iv/settings.conf";
#ifdef _WIN32
  const char* appdata = std::getenv("APPDATA");
  if (appdata == nullptr || *appdata == '\0') return {};
  return std::string(appdata) + "\\qvx-iv\\settings.conf";
#else
  // A relative XDG_CONFIG_HOME is not one, by the convention's own word.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && config[0] == '/') return std::string(config) + "/" + tail;
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return {};
  return std::string(home) + "/.config/" + tail;
#endif
}

bool settings_value_valid(std::string_view key, std::string_view value) {
  const Key* known = key_of(key);
  return known != nullptr && takes(*known, value);
}

std::string* settings_field(Settings& settings, std::string_view key) {
  const Key* known = key_of(key);
  return known != nullptr ? &(settings.*known->field) : nullptr;
}

std::string settings_keys() {
  std::string text;
  for (const Key& key : keys) text += (text.empty() ? "" : ", ") + std::string(key.name);
  return text;
}

std::string settings_refusal(std::string_view key, std::string_view value) {
  const Key* known = key_of(key);
  if (known == nullptr) return "unknown key " + quoted(key) + " (the keys: " + settings_keys() + ")";
  if (takes(*known, value)) return {};
  return std::string(key) + " " + quoted(value) + " is not " + allowed_of(*known);
}

// A refused value leaves the field as it was.
bool settings_set(Settings& settings, std::string_view key, std::string_view value) {
  std::string* to = settings_field(settings, key);
  if (to == nullptr || !settings_value_valid(key, value)) return false;
  *to = value;
  return true;
}

Settings settings_parse(std::string_view text, std::string& note) {
  Settings settings;
  note.clear();
  int32_t number = 0;
  int32_t ignored = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = trim(text.substr(0, end));
    // Without the test for npos, end + 1 would wrap to 0 on a last line with no line end, nothing
    // would be removed and the loop would never finish.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Blank and comment lines are counted too, so the number in the note is the one an editor
    // shows.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    // The first '=' splits the line, so a value may hold more of them. A '#' further along the
    // line is part of the value as well.
    const size_t equals = line.find('=');
    std::string why;
    if (equals == std::string_view::npos) {
      why = "not key = value";
    } else {
      const std::string_view key = trim(line.substr(0, equals));
      const std::string_view value = unquoted(trim(line.substr(equals + 1)));
      // When a key comes twice, the later valid line wins; a later line that is refused leaves the
      // earlier value standing.
      if (settings_set(settings, key, value)) continue;
      why = settings_refusal(key, value);
    }
    if (++ignored <= most_noted_lines)
      note += (ignored > 1 ? ", line " : "ignored line ") + std::to_string(number) + " (" + why + ")";
  }
  // With five bad lines, the first three are named with their reasons and the note ends in " and 2
  // more".
  if (ignored > most_noted_lines) note += " and " + std::to_string(ignored - most_noted_lines) + " more";
  return settings;
}

std::string settings_text(const Settings& settings) {
  std::string text = "# QVX IV: the choices kept for the next show\n";
  for (const Key& key : keys) {
    const std::string& value = settings.*key.field;
    // An empty value is left out because no key accepts one: the line would be refused when read
    // back.
    if (!value.empty()) text += std::string(key.name) + " = " + value + "\n";
  }
  return text;
}

Settings settings_read(const std::string& path, std::string& note) {
  note.clear();
  std::error_code error;
  if (path.empty() || !std::filesystem::exists(path, error)) return {};
  // Only a regular file is read: a named pipe or a device would wait or
  // never end, and a show must not wait on its settings. The file is opened
  // without waiting and its kind taken from what was opened.
  std::FILE* file = nullptr;
  std::string kind;
#ifdef _WIN32
  if (std::filesystem::is_directory(path, error)) kind = "a folder, not a file";
  else if (!std::filesystem::is_regular_file(path, error)) kind = "not a regular file";
  else file = std::fopen(path.c_str(), "rb");
#else
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat status {};
  if (descriptor >= 0 && fstat(descriptor, &status) == 0) {
    if (S_ISDIR(status.st_mode)) kind = "a folder, not a file";
    else if (S_ISFIFO(status.st_mode)) kind = "a named pipe, not a file";
    else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode)) kind = "a device, not a file";
    else if (!S_ISREG(status.st_mode)) kind = "not a regular file";
    else file = fdopen(descriptor, "rb");
  }
  // Once fdopen succeeds the descriptor belongs to `file`, and fclose closes it. In every other
  // case, a refused kind or a failed fstat or fdopen, it is still open and is closed here.
  if (file == nullptr && descriptor >= 0) close(descriptor);
#endif
  // Tested before the null `file`, which a refused kind leaves too, so that the note gives the
  // more exact reason.
  if (!kind.empty()) {
    note = path + ": " + kind + ", ignored";
    return {};
  }
  if (file == nullptr) {
    note = path + ": cannot be read, ignored";
    return {};
  }
  // One byte more than the limit: a read that fills the buffer proves the file too long, while one
  // of exactly 4096 bytes is accepted.
  std::string text(settings_most_bytes + 1, '\0');
  const size_t got = std::fread(text.data(), 1, text.size(), file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  text.resize(got);
  if (failed) {
    note = path + ": cannot be read, ignored";
    return {};
  }
  if (got > settings_most_bytes) {
    note = path + ": longer than " + std::to_string(settings_most_bytes) + " bytes, ignored";
    return {};
  }
  if (!is_text(text)) {
    note = path + ": not text, ignored";
    return {};
  }
  Settings settings = settings_parse(text, note);
  if (!note.empty()) note = path + ": " + note;
  return settings;
}

bool settings_write(const std::string& path, const Settings& settings, std::string& error) {
  if (path.empty()) {
    error = "no configuration folder (neither XDG_CONFIG_HOME nor HOME is set)";
    return false;
  }
  const std::filesystem::path target(path);
  std::error_code failure;
  std::filesystem::create_directories(target.parent_path(), failure);
  if (failure) {
    error = target.parent_path().string() + ": " + failure.message();
    return false;
  }
  // In the same folder as the target, so the rename stays within one file system.
  const std::string temporary = path + ".new";
  const std::string text = settings_text(settings);
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  // Closing writes out what is still buffered, so a full disk may show only here. fclose stands
  // first in the condition so that it runs even after a short write.
  if (file != nullptr) written = std::fclose(file) == 0 && written;
  if (written) std::filesystem::rename(temporary, target, failure);
  if (!written || failure) {
    error = path + ": cannot be written";
    // Only the temporary file is removed; the settings saved before stay in place. The outcome of
    // the removal is not looked at, as the error is already set.
    std::filesystem::remove(temporary, failure);
    return false;
  }
  return true;
}

ShowChoices show_choices(const Settings& saved) {
  ShowChoices choices{chosen("QVX_DISPLAY", saved.display), chosen("QVX_SCALE", saved.scale),
                      chosen("QVX_AUDIO_DEVICE", saved.sound),
                      chosen("QVX_SOUND_DELAY", saved.delay), false};
  const char* display = std::getenv("QVX_DISPLAY");
  // Follows the same rule as chosen: with "2" saved, an unset or empty QVX_DISPLAY gives true,
  // while QVX_DISPLAY=2 gives false although the number is the same.
  choices.display_saved = !saved.display.empty() && (display == nullptr || *display == '\0');
  return choices;
}
