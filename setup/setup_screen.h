#pragma once
// The setup screen's core: its lines, the keys that change them, and the
// screen drawn into the Frame (assets/images.h) with the show's font writer.
// Plain C++: the SDL program (setup_main.cpp) lists the displays and the
// sound outputs, hands keys in and acts on what comes back.
#include <cstdint>
#include <string>
#include <vector>

#include "intro/settings.h"

// A display as SDL lists it; the first is the primary where there is one.
struct SetupDisplay {
  std::string name;
  int32_t width, height;  // desktop mode, pixels
  int32_t refresh;        // Hz; 0 when unknown
};

enum class SetupLine { display, mode, scale, sound, delay, test_picture, sync_check, start };
constexpr int32_t setup_line_count = 8;

// What the screen shows and which line is chosen.
struct SetupScreen {
  std::vector<SetupDisplay> displays;  // at least one
  std::vector<std::string> outputs;    // the sound outputs as SDL lists them
  SetupLine line;
  int32_t display;     // index into displays
  bool full_screen;    // else a window
  int32_t scale;       // index into setup_scales
  // 0: the system's default output; 1..outputs.size(): that output;
  // outputs.size() + 1: no sound.
  int32_t sound;
  int32_t delay;  // the sound delay, ms
  // What was found that the user should know: a saved choice that is gone,
  // settings passed over, a check that could not start. Sentences as on
  // standard error; drawn below the lines.
  std::vector<std::string> notes;
};

// The sound delay's step for Left and Right, ms; it stops at the bounds.
constexpr int32_t setup_delay_step_ms = 10;

// The scaling modes in the order Left and Right go through them.
extern const char* const setup_scales[3];

// The screen for the saved choices: "Start" chosen, the defaults (the
// primary display, a window, sharp, the default output) where nothing is
// saved or what is saved is gone, which a note says.
SetupScreen setup_open(std::vector<SetupDisplay> displays, std::vector<std::string> outputs,
                       const Settings& saved);

// The choices to save and start with: every line, the sound only when it is
// not the default output, the delay as "+120", "0" or "-40".
Settings setup_choices(const SetupScreen& screen);

enum class SetupKey { up, down, left, right, enter, escape };
enum class SetupAction { stay, leave, start, test_picture, sync_check };

// Up and Down choose a line (going round), Left and Right change the value
// of the chosen one (going round); Enter on a check or on "Start" asks for
// it; Escape leaves.
SetupAction setup_key(SetupScreen& screen, SetupKey key);

// The line's text as the screen writes it, lower case as the font has it.
std::string setup_line_text(const SetupScreen& screen, SetupLine line);

// Adds a note, unless the screen has it already.
void setup_note(SetupScreen& screen, const std::string& note);

// The cells of a row from setup_text_x to the Frame's edge.
constexpr size_t setup_row_cells = 44;
// A name as the font can write it: UTF-8 letters beyond ASCII as their
// nearest (e with an accent as e, sharp s as ss, a dash as -), lower case,
// what it has no likeness for as "?", the writer's own marks as blanks.
std::string setup_folded(const std::string& text);
// Folded and at most `cells` long: a longer one loses its middle to "...",
// for its end tells two outputs of one card apart.
std::string setup_fitted(const std::string& text, size_t cells);
// The notes as the screen writes them: folded, each on as many rows as its
// words take, its first row marked "! "; at most setup_note_most_rows, the
// last of them ending "..." when there is more.
constexpr size_t setup_note_most_rows = 7;
constexpr int32_t setup_first_note_y = 328;
constexpr int32_t setup_note_pitch = 12;
std::vector<std::string> setup_note_rows(const SetupScreen& screen);

// Draws the whole screen into the Frame; needs the font (data.qvx read).
void draw_setup_screen(const SetupScreen& screen);

// The top-left pixel of a line's text, for a pointer's click.
constexpr int32_t setup_text_x = 64;
constexpr int32_t setup_first_line_y = 100;
constexpr int32_t setup_line_pitch = 30;
// The line at window row y (in frame pixels), or -1.
int32_t setup_line_at(int32_t y);
