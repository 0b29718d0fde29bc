/*
 * Turns saved settings into a SetupScreen, changes it key by key, draws it into the Frame and
 * turns it back into settings. setup_open starts with indices inside their lists and setup_key
 * keeps them there by wrapping, which setup_line_text and setup_choices rely on, as they index
 * without a check. setup_key carries out no action itself but returns it to the caller. Names and
 * notes are folded only for drawing, because the font writer takes some characters as commands;
 * setup_choices hands back an output's name unfolded, so that setup_open can match it again.
 */
#include "setup/setup_screen.h"

#include <algorithm>
#include <cstdio>

#include "assets/data_format.h"
#include "assets/frame_area.h"
#include "assets/images.h"
#include "text/font_writer.h"

// SetupScreen::scale indexes this list, and the names are also what is saved. The first entry
// doubles as the default, see index_of_scale.
const char* const setup_scales[3] = {"sharp", "integer", "nearest"};

namespace {

// The screen's own colours beside the font writer's black and red ink:
// paper the colour of the show's text pages, a red rule above and below.
constexpr uint32_t paper_colour = 0x00E8E4DC;
constexpr uint32_t rule_colour = 0x00F51029;
constexpr int32_t rule_height = 4;  // pixels

// The remainder of a negative number is negative in C++, hence the second addition: from 0 with
// step -1 and count 8, -1 becomes 7. The count must not be 0.
int32_t wrapped(int32_t value, int32_t step, int32_t count) {
  return ((value + step) % count + count) % count;
}

// The next character of UTF-8 text at `at`, which moves past it; a byte
// that starts no character is taken alone and gives 0xFFFD.
uint32_t next_character(const std::string& text, size_t& at) {
  const auto c = static_cast<unsigned char>(text[at++]);
  if (c < 0x80) return c;
  // The number of bytes that follow the lead byte. 0xc0, 0xc1 and 0xf5 upwards start no valid
  // character and give 0, as does a stray continuation byte.
  const size_t more = c >= 0xf0 && c < 0xf5 ? 3 : c >= 0xe0 && c < 0xf0 ? 2 : c >= 0xc2 && c < 0xe0 ? 1 : 0;
  // `at` has passed only the lead byte here and in the loop's early return, so the bytes after a
  // broken sequence are read afresh as characters of their own.
  if (more == 0 || at + more > text.size()) return 0xFFFD;
  // Keeps the payload bits of the lead byte. For C3 A9, more is 1 and the mask 0x1f, leaving 3;
  // the loop then gives 3 << 6 | 0x29 = 0xE9.
  uint32_t code = c & (0x3f >> more);
  for (size_t k = 0; k < more; ++k) {
    const auto b = static_cast<unsigned char>(text[at + k]);
    if ((b & 0xc0) != 0x80) return 0xFFFD;
    code = code << 6 | (b & 0x3f);
  }
  at += more;
  return code;
}

// The nearest the font comes to a character beyond ASCII, in its lower-case
// letters: accents dropped, ligatures spelled out, dashes, quotes and spaces
// as their plain kind. nullptr where there is none.
const char* folded_character(uint32_t code) {
  // U+00C0..U+00FF and U+0100..U+017F, one letter each; "*" for the two.
  static const char latin_1[] = "aaaaaa*ceeeeiiiidnooooox" "ouuuuy**" "aaaaaa*ceeeeiiiidnooooo/ouuuuy*y";
  static const char extended_a[] =
      "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii**jjkkkllllllllllnnnnnnnnnoooooo**rrrrrrsssssss"
      "sttttttuuuuuuuuuuuuwwyyyzzzzzzs";
  // Shared by all calls: a returned single letter holds only until the next call, so the caller
  // must copy it at once. The second byte stays 0 and ends the string.
  static char one[2];
  // These cases come before the tables because they need more than one letter or none at all, or
  // lie outside the tables' ranges. The codes marked "*" in the tables are all caught here.
  switch (code) {
    case 0xC6: case 0xE6: return "ae";
    case 0xDE: case 0xFE: return "th";
    case 0xDF: return "ss";
    case 0x132: case 0x133: return "ij";
    case 0x152: case 0x153: return "oe";
    case 0xA0: case 0x2007: case 0x202F: return " ";
    case 0xA1: return "!";
    case 0xAD: case 0x2212: return "-";
    case 0xB2: return "2";
    case 0xB3: return "3";
    case 0xB9: return "1";
    case 0xB7: case 0x2022: case 0x2024: return ".";
    case 0xBF: return "?";
    case 0x2025: return "..";
    case 0x2026: return "...";
    case 0x2044: case 0x2215: return "/";
    case 0x200B: case 0x200C: case 0x200D: case 0x2060: case 0xFEFF: return "";
    default: break;
  }
  if (code >= 0x2000 && code <= 0x200A) return " ";
  if (code >= 0x2010 && code <= 0x2015) return "-";
  if (code >= 0x2018 && code <= 0x201F) return " ";  // quotes: the font has none
  const char* letters = code >= 0xC0 && code <= 0xFF     ? &latin_1[code - 0xC0]
                        : code >= 0x100 && code <= 0x17F ? &extended_a[code - 0x100]
                                                         : nullptr;
  if (letters == nullptr) return nullptr;
  one[0] = *letters;
  return one;
}

// An empty or unknown name falls back to 0, "sharp".
int32_t index_of_scale(const std::string& name) {
  for (int32_t i = 0; i < 3; ++i)
    if (name == setup_scales[i]) return i;
  return 0;
}

// The writer reads up to "$", so the text itself must hold none; setup_folded sees to that for
// names and notes.
void write_row(const std::string& text, int32_t x, int32_t y) {
  const std::string row = text + "$";
  draw_text_line(row.c_str(), x, y);
  current_colour = normal_colour;  // the writer's ink carries over: none does here
}

}  // namespace

// The result is plain ASCII, one byte to a cell, so its size is its width on the screen. It may be
// longer or shorter than the characters read: a sharp s gives two cells, a zero-width space none.
std::string setup_folded(const std::string& text) {
  std::string out;
  for (size_t at = 0; at < text.size();) {
    const uint32_t code = next_character(text, at);
    if (code < 0x80) {
      char ch = static_cast<char>(code);
      if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
      // "$" ends a row for the writer and "[" "]" switch its ink: none may
      // come from a name. Control characters take a cell as a blank.
      if (ch == '$' || ch == '[' || ch == ']' || code < 0x20 || code == 0x7f) ch = ' ';
      out += ch;
      continue;
    }
    const char* folded = folded_character(code);
    // Broken UTF-8 arrives as 0xFFFD, which has no likeness, and so shows as "?" too.
    out += folded != nullptr ? folded : "?";
  }
  return out;
}

std::string setup_fitted(const std::string& text, size_t cells) {
  // Folding comes first because it can change the length; cutting afterwards also cannot split a
  // UTF-8 character.
  std::string folded = setup_folded(text);
  const std::string mark = "...";
  if (folded.size() <= cells) return folded;
  // No room for the mark and any text beside it: a plain cut.
  if (cells <= mark.size()) return folded.substr(0, cells);
  // The end keeps the odd cell: two outputs of one card differ there.
  const size_t head = (cells - mark.size()) / 2;
  // With 32 cells, 29 are left beside the mark: 14 for the head and 15 for the tail. Blanks next
  // to the mark are then dropped, so the result can be shorter than `cells`.
  const size_t tail = cells - mark.size() - head;
  std::string first = folded.substr(0, head);
  std::string last = folded.substr(folded.size() - tail);
  while (!first.empty() && first.back() == ' ') first.pop_back();
  while (!last.empty() && last.front() == ' ') last.erase(0, 1);
  return first + mark + last;
}

std::vector<std::string> setup_note_rows(const SetupScreen& screen) {
  std::vector<std::string> rows;
  const size_t width = setup_row_cells;
  for (const std::string& note : screen.notes) {
    // Words as they fit, a word longer than a row (a path) cut where the
    // row ends; the rows after a note's first stand in by its mark's width.
    std::string row = "! ";
    const std::string text = setup_folded(note);
    for (size_t at = 0; at < text.size();) {
      // For the last word find gives npos, which min turns into the text's end; `at` then lands
      // past the end and stops the loop.
      const size_t end = std::min(text.find(' ', at), text.size());
      std::string word = text.substr(at, end - at);
      at = end + 1;
      // Blanks in a row give empty words, so they shrink to one.
      if (word.empty()) continue;
      while (!word.empty()) {
        const size_t room = width - row.size() - (row.size() > 2 ? 1 : 0);
        if (word.size() <= room || (row.size() == 2 && word.size() > width - 2)) {
          // A word of 50 on a row with only its mark gives 42 characters here, and the remaining 8
          // go on the next row.
          const size_t taken = std::min(word.size(), room);
          if (row.size() > 2) row += ' ';
          row += word.substr(0, taken);
          word.erase(0, taken);
          if (word.empty()) break;
        }
        rows.push_back(row);
        // As wide as "! ", since a size of 2 is how the loop knows a row that holds no word yet.
        row = "  ";
      }
    }
    rows.push_back(row);
  }
  if (rows.size() > setup_note_most_rows) {
    rows.resize(setup_note_most_rows);
    std::string& last = rows.back();
    // At most 40 characters stay, so that with the 4 of " ..." the row ends at 44.
    last = last.substr(0, std::min(last.size(), width - 4)) + " ...";
  }
  return rows;
}

void setup_note(SetupScreen& screen, const std::string& note) {
  // Compares the exact text, so a check that fails the same way again adds no second note.
  if (std::find(screen.notes.begin(), screen.notes.end(), note) == screen.notes.end())
    screen.notes.push_back(note);
}

SetupScreen setup_open(std::vector<SetupDisplay> displays, std::vector<std::string> outputs,
                       const Settings& saved) {
  if (displays.empty()) displays.push_back(SetupDisplay{"", 0, 0, 0});
  SetupScreen screen{std::move(displays), std::move(outputs), SetupLine::start, 0, false, 0, 0, 0, {}};
  const int32_t count = static_cast<int32_t>(screen.displays.size());
  if (!saved.display.empty()) {
    // std::stol throws on text that is no number, so a display that is not empty must hold one.
    const long number = std::stol(saved.display);
    // Saved numbers count from 1, the index from 0: "2" becomes 1. Out of range, the index stays
    // 0.
    if (number >= 1 && number <= count) screen.display = static_cast<int32_t>(number - 1);
    else
      setup_note(screen, "The saved display " + saved.display + " is not there: this machine has " +
                             std::to_string(count) + "; display 1 is shown.");
  }
  screen.full_screen = saved.mode == "fullscreen";
  screen.scale = index_of_scale(saved.scale);
  // One past the last output: with three outputs, 1 to 3 name them and 4 is no sound.
  const int32_t none = static_cast<int32_t>(screen.outputs.size()) + 1;
  if (saved.sound == "none") screen.sound = none;
  // The loop runs on after a match, so of two outputs with the same name the last is chosen.
  for (size_t i = 0; i < screen.outputs.size(); ++i)
    if (saved.sound == screen.outputs[i]) screen.sound = static_cast<int32_t>(i) + 1;
  // A sound still at 0 means that the saved name matched nothing.
  if (!saved.sound.empty() && saved.sound != "none" && screen.sound == 0)
    setup_note(screen, "The saved sound output \"" + saved.sound +
                           "\" is not there; the default output is shown.");
  // An empty or invalid delay leaves 0. std::stoi accepts the "+" that setup_choices writes.
  if (settings_value_valid("delay", saved.delay)) screen.delay = std::stoi(saved.delay);
  return screen;
}

Settings setup_choices(const SetupScreen& screen) {
  Settings settings;
  settings.display = std::to_string(screen.display + 1);
  settings.mode = screen.full_screen ? "fullscreen" : "window";
  settings.scale = setup_scales[screen.scale];
  const int32_t outputs = static_cast<int32_t>(screen.outputs.size());
  // For the default output, 0, neither branch applies and the sound stays as a new Settings has
  // it.
  if (screen.sound == outputs + 1) settings.sound = "none";
  else if (screen.sound >= 1) settings.sound = screen.outputs[screen.sound - 1];
  settings.delay = std::to_string(screen.delay);
  // to_string writes "-" but no "+", so 120 gets its sign here; 0 stays bare.
  if (screen.delay > 0) settings.delay.insert(settings.delay.begin(), '+');
  return settings;
}

SetupAction setup_key(SetupScreen& screen, SetupKey key) {
  const int32_t line = static_cast<int32_t>(screen.line);
  // Only Left and Right get past this switch; the other keys return inside it, so step is -1 or 1
  // below.
  int32_t step = 0;
  switch (key) {
    case SetupKey::up:
      screen.line = static_cast<SetupLine>(wrapped(line, -1, setup_line_count));
      return SetupAction::stay;
    case SetupKey::down:
      screen.line = static_cast<SetupLine>(wrapped(line, 1, setup_line_count));
      return SetupAction::stay;
    case SetupKey::escape:
      return SetupAction::leave;
    case SetupKey::enter:
      switch (screen.line) {
        case SetupLine::test_picture: return SetupAction::test_picture;
        case SetupLine::sync_check: return SetupAction::sync_check;
        case SetupLine::start: return SetupAction::start;
        default: return SetupAction::stay;
      }
    case SetupKey::left: step = -1; break;
    case SetupKey::right: step = 1; break;
  }
  switch (screen.line) {
    case SetupLine::display:
      screen.display =
          wrapped(screen.display, step, static_cast<int32_t>(screen.displays.size()));
      break;
    // With two values, either direction is the same change.
    case SetupLine::mode: screen.full_screen = !screen.full_screen; break;
    case SetupLine::scale: screen.scale = wrapped(screen.scale, step, 3); break;
    case SetupLine::sound:
      // Two more than the outputs, for the default and for no sound: with two outputs the values
      // are 0 to 3, and Left from 0 gives 3.
      screen.sound = wrapped(screen.sound, step, static_cast<int32_t>(screen.outputs.size()) + 2);
      break;
    case SetupLine::delay:
      // Unlike the other values this one stops at its ends. A saved delay need not be a multiple
      // of the step: 5 goes to 15.
      screen.delay = std::clamp(screen.delay + step * setup_delay_step_ms, -settings_most_delay_ms,
                                settings_most_delay_ms);
      break;
    default: break;
  }
  return SetupAction::stay;
}

std::string setup_line_text(const SetupScreen& screen, SetupLine line) {
  switch (line) {
    case SetupLine::display: {
      const SetupDisplay& d = screen.displays[screen.display];
      const std::string head = "display     " + std::to_string(screen.display + 1) + ": ";
      std::string tail;
      if (d.width > 0) tail += " " + std::to_string(d.width) + "x" + std::to_string(d.height);
      if (d.refresh > 0) tail += " " + std::to_string(d.refresh) + "hz";
      // The name gets what number, size and rate leave: "display     1: " and " 1920x1080 60hz"
      // take 15 cells each, so 14 remain of 44.
      const size_t room = setup_row_cells - head.size() - tail.size();
      return head + setup_fitted(d.name, room) + tail;
    }
    case SetupLine::mode:
      return screen.full_screen ? "picture     full screen" : "picture     window";
    case SetupLine::scale: return std::string("scale       ") + setup_scales[screen.scale];
    case SetupLine::sound: {
      const int32_t outputs = static_cast<int32_t>(screen.outputs.size());
      if (screen.sound == 0) return "sound       default output";
      if (screen.sound == outputs + 1) return "sound       none";
      // 12 is the width of the label column, "sound" with its blanks.
      return "sound       " + setup_fitted(screen.outputs[screen.sound - 1], setup_row_cells - 12);
    }
    case SetupLine::delay: {
      // In words: the font has no "+".
      const int32_t ms = screen.delay < 0 ? -screen.delay : screen.delay;
      if (ms == 0) return "delay       none";
      return "delay       sound " + std::to_string(ms) + " ms " + (screen.delay < 0 ? "earlier" : "later");
    }
    case SetupLine::test_picture: return "test picture";
    case SetupLine::sync_check: return "sync check";
    case SetupLine::start: return "start";
  }
  return "";
}

int32_t setup_line_at(int32_t y) {
  // Moves the borders between lines up by (30 - 9) / 2 = 10 pixels, so the first line answers to
  // rows 90 to 119 and the last one ends at 329.
  const int32_t from_first = y - setup_first_line_y + (setup_line_pitch - 9) / 2;
  if (from_first < 0) return -1;
  const int32_t line = from_first / setup_line_pitch;
  return line < setup_line_count ? line : -1;
}

void draw_setup_screen(const SetupScreen& screen) {
  init_text_colours();
  // Covers the whole Frame first, so nothing of the screen drawn before shows through. An area
  // names its last column and row, hence the - 1.
  fill_frame_area(FrameArea{0, frame_width - 1, 0, frame_height - 1}, paper_colour);
  fill_frame_area(FrameArea{0, frame_width - 1, 40, 40 + rule_height - 1}, rule_colour);
  fill_frame_area(FrameArea{0, frame_width - 1, 420, 420 + rule_height - 1}, rule_colour);
  write_row("[qvx iv]  set up the show", setup_text_x, 20);
  for (int32_t i = 0; i < setup_line_count; ++i) {
    const SetupLine line = static_cast<SetupLine>(i);
    const int32_t y = setup_first_line_y + i * setup_line_pitch;
    // The chosen line starts four cells further left, the width of "[#  ", so its text stays in
    // the same column as the others.
    const std::string text = setup_line_text(screen, line);
    // The chosen line in the show's red, a mark before it.
    if (line == screen.line) write_row("[#  " + text + "]", setup_text_x - 4 * glyph_pitch, y);
    else write_row(text, setup_text_x, y);
  }
  // What was found on the way in, below the lines: the note's mark in red.
  const std::vector<std::string> rows = setup_note_rows(screen);
  for (size_t i = 0; i < rows.size(); ++i) {
    // The seventh and last row lands at 328 + 6 * 12 = 400, above the lower rule at 420. Rows are
    // never empty, as each starts with a mark or two blanks, so rows[i][0] is there to read.
    const int32_t y = setup_first_note_y + static_cast<int32_t>(i) * setup_note_pitch;
    // "[" and "]" take a blank cell each: the mark lands where the row starts.
    if (rows[i][0] == '!') write_row("[!]" + rows[i].substr(2), setup_text_x - glyph_pitch, y);
    else write_row(rows[i], setup_text_x, y);
  }
  write_row("up down: line   left right: change", setup_text_x, 440);
  write_row("enter: check or start   esc: leave", setup_text_x, 456);
}
