#include "display/display_choice.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "display/process_guard.h"
#include "display/sdl_start.h"

namespace {

// The user's choice as the program read it (take_display_choice).
std::string display_text;
bool display_made = false;
bool display_saved = false;
std::string scale_text;
bool scale_made = false;

bool listing = false;
// Also -1 for a 0 typed by the user, kept apart from the 0 that means no choice; the refusal
// prints it as 0 again.
long chosen = 0;  // 1 for the first; 0 for the primary
long saved = 0;   // the settings file's display; 0 for none
bool chosen_saved = false;

void say(const char* line) {
  std::fprintf(stderr, "%s\n", line);
  std::fflush(stderr);
}

// One line a display: its number, name, size, place, refresh rate, and
// whether it is the primary.
void list_displays() {
  const std::vector<DisplayFacts> displays = displays_now();
  for (size_t i = 0; i < displays.size(); ++i) {
    const DisplayFacts& d = displays[i];
    char rate[32] = "refresh rate unknown";
    if (d.refresh_hz > 0) std::snprintf(rate, sizeof rate, "%d Hz", d.refresh_hz);
    std::printf("%d: %s, %d x %d at %d,%d, %s%s\n", static_cast<int>(i + 1),
                d.name.empty() ? "(no name)" : d.name.c_str(), d.width, d.height, d.x, d.y, rate, d.primary ? ", primary" : "");
  }
  std::fflush(stdout);
}

// How this user lists the displays, for the lines that refuse a choice:
// the qvx-iv command where this program lies in its installed folder (a
// staged copy, under DESTDIR, too), for only the Debian package installs
// the command; elsewhere the variable, as the command line there takes it.
const char* listing_hint() {
#ifdef QVX_INSTALLED_PROGRAM_DIR
  char* base = SDL_GetBasePath();
  const std::string here = base != nullptr ? base : "";
  SDL_free(base);
  const std::string installed = QVX_INSTALLED_PROGRAM_DIR "/";
  if (here.size() >= installed.size() &&
      here.compare(here.size() - installed.size(), installed.size(), installed) == 0)
    return "(qvx-iv --list-displays lists them)";
#endif
#ifdef _WIN32
  return "(run the program with QVX_DISPLAY=list to list them)";
#else
  return "(QVX_DISPLAY=list intro-windowed lists them)";
#endif
}

}  // namespace

std::vector<DisplayFacts> displays_now() {
  std::vector<DisplayFacts> displays;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    DisplayFacts d{"", 0, 0, 0, 0, 0, 0, 0, i == 0 && !on_wayland()};
    SDL_Rect bounds{0, 0, 0, 0};
    SDL_GetDisplayBounds(i, &bounds);
    d.x = bounds.x;
    d.y = bounds.y;
    d.width = bounds.w;
    d.height = bounds.h;
    SDL_DisplayMode mode{};
    if (SDL_GetDesktopDisplayMode(i, &mode) == 0) {
      d.mode_width = mode.w;
      d.mode_height = mode.h;
      d.refresh_hz = mode.refresh_rate;
    }
    const char* name = SDL_GetDisplayName(i);
    if (name != nullptr) d.name = name;
    displays.push_back(d);
  }
  return displays;
}

void take_display_choice(const std::string& display, bool display_chosen, bool from_settings,
                         const std::string& scale, bool scale_chosen) {
  display_text = display;
  display_made = display_chosen;
  display_saved = from_settings;
  scale_text = scale;
  scale_made = scale_chosen;
}

bool read_display_choice(ScaleMode* scale) {
  *scale = ScaleMode::sharp;
  if (scale_made && !parse_scale_mode(scale_text.c_str(), scale)) {
    std::fprintf(stderr, "QVX_SCALE is \"%s\": it must be sharp, integer or nearest.\n",
                 scale_text.c_str());
    std::fflush(stderr);
    return false;
  }
  if (!display_made) return true;
  // The settings file holds a checked number: one that is gone since gives
  // way to the primary.
  if (display_saved) {
    saved = std::strtol(display_text.c_str(), nullptr, 10);
    chosen = saved;
    chosen_saved = saved > 0;
    return true;
  }
  const char* text = display_text.c_str();
  if (std::strcmp(text, "list") == 0) {
    listing = true;
    return true;
  }
  char* end = nullptr;
  errno = 0;
  const long number = std::strtol(text, &end, 10);
  if (*text != '\0' && *end == '\0' && errno == 0 && number >= 0) {
    chosen = number;
    // 0 names no display: it is refused once the displays are counted.
    if (number == 0) chosen = -1;
    return true;
  }
  char line[384];
  std::snprintf(line, sizeof line,
                "QVX_DISPLAY is \"%.200s\": it must be a display's number, 1 for the first %s.",
                text, listing_hint());
  say(line);
  return false;
}

int chosen_display() {
  if (listing) {
    guard_wait_end();
    list_displays();
    return display_listed;
  }
  if (chosen == 0) return 0;
  const int count = SDL_GetNumVideoDisplays();
  if (chosen >= 1 && chosen <= count) return static_cast<int>(chosen - 1);
  if (chosen_saved) {
    std::fprintf(stderr, "The saved display %ld is not there: this machine has %d; the show goes on the "
                 "primary one.\n", saved, count);
    std::fflush(stderr);
    return 0;
  }
  guard_wait_end();
  char line[200];
  std::snprintf(line, sizeof line, "There is no display %ld: this machine has %d %s.",
                chosen < 0 ? 0 : chosen, count, listing_hint());
  say(line);
  return -1;
}
