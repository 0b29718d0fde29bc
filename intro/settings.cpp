#include "intro/settings.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace {

constexpr size_t most_value_bytes = 255;
constexpr int32_t most_noted_lines = 3;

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
    const size_t more = c >= 0xf0 && c < 0xf5 ? 3 : c >= 0xe0 && c < 0xf0 ? 2 : c >= 0xc2 && c < 0xe0 ? 1 : 0;
    if (more == 0 || i + more >= s.size()) return false;
    for (size_t k = 1; k <= more; ++k)
      if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) return false;
    i += more + 1;
  }
  return true;
}

bool is_display(std::string_view v) {
  if (v.empty() || v.size() > 2 || v[0] == '0') return false;
  for (char c : v)
    if (c < '0' || c > '9') return false;
  return true;
}

// A whole number of ms with an optional sign, within the bounds.
bool is_delay(std::string_view v) {
  if (!v.empty() && (v[0] == '+' || v[0] == '-')) v.remove_prefix(1);
  if (v.empty() || v.size() > 3) return false;
  int32_t ms = 0;
  for (char c : v) {
    if (c < '0' || c > '9') return false;
    ms = 10 * ms + (c - '0');
  }
  return ms <= settings_most_delay_ms;
}

std::string* field(Settings& settings, std::string_view key) {
  if (key == "display") return &settings.display;
  if (key == "scale") return &settings.scale;
  if (key == "mode") return &settings.mode;
  if (key == "sound") return &settings.sound;
  if (key == "delay") return &settings.delay;
  return nullptr;
}

void set_environment(const char* name, const std::string& value) {
  if (value.empty()) return;
  const char* now = std::getenv(name);
  if (now != nullptr && *now != '\0') return;
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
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
  if (key == "display") return is_display(value);
  if (key == "scale") return value == "sharp" || value == "integer" || value == "nearest";
  if (key == "mode") return value == "fullscreen" || value == "window";
  if (key == "sound")
    return !value.empty() && value.size() <= most_value_bytes && trim(value) == value &&
           value.find('\n') == std::string_view::npos && is_text(value);
  if (key == "delay") return is_delay(value);
  return false;
}

bool settings_set(Settings& settings, std::string_view key, std::string_view value) {
  std::string* to = field(settings, key);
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
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++number;
    if (line.empty() || line[0] == '#') continue;
    const size_t equals = line.find('=');
    std::string why;
    if (equals == std::string_view::npos) {
      why = "not key = value";
    } else {
      const std::string_view key = trim(line.substr(0, equals));
      const std::string_view value = trim(line.substr(equals + 1));
      if (settings_set(settings, key, value)) continue;
      why = field(settings, key) == nullptr ? "unknown key '" + std::string(key.substr(0, 40)) + "'"
                                            : "not a " + std::string(key) + " value";
    }
    if (++ignored <= most_noted_lines)
      note += (ignored > 1 ? ", line " : "ignored line ") + std::to_string(number) + " (" + why + ")";
  }
  if (ignored > most_noted_lines) note += " and " + std::to_string(ignored - most_noted_lines) + " more";
  return settings;
}

std::string settings_text(const Settings& settings) {
  std::string text = "# QVX IV: the choices kept for the next show\n";
  const std::pair<const char*, const std::string*> keys[] = {
      {"display", &settings.display},
      {"scale", &settings.scale},
      {"mode", &settings.mode},
      {"sound", &settings.sound},
      {"delay", &settings.delay}};
  for (const auto& [key, value] : keys)
    if (!value->empty()) text += std::string(key) + " = " + *value + "\n";
  return text;
}

Settings settings_read(const std::string& path, std::string& note) {
  note.clear();
  std::error_code error;
  if (path.empty() || !std::filesystem::exists(path, error)) return {};
  std::FILE* file = std::filesystem::is_directory(path, error) ? nullptr : std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    note = path + ": cannot be read, ignored";
    return {};
  }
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
  const std::string temporary = path + ".new";
  const std::string text = settings_text(settings);
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  bool written = file != nullptr && std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (file != nullptr) written = std::fclose(file) == 0 && written;
  if (written) std::filesystem::rename(temporary, target, failure);
  if (!written || failure) {
    error = path + ": cannot be written";
    std::filesystem::remove(temporary, failure);
    return false;
  }
  return true;
}

void settings_apply(const Settings& settings) {
  set_environment("QVX_SCALE", settings.scale);
  set_environment("QVX_AUDIO_DEVICE", settings.sound);
  set_environment("QVX_SOUND_DELAY", settings.delay);
}
