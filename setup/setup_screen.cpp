#include "setup/setup_screen.h"

#include <algorithm>
#include <cstdio>

#include "assets/data_format.h"
#include "assets/frame_area.h"
#include "assets/images.h"
#include "text/font_writer.h"

const char* const setup_scales[3] = {"sharp", "integer", "nearest"};

namespace {

// The screen's own colours beside the font writer's black and red ink:
// paper the colour of the show's text pages, a red rule above and below.
constexpr uint32_t paper_colour = 0x00E8E4DC;
constexpr uint32_t rule_colour = 0x00F51029;
constexpr int32_t rule_height = 4;  // pixels

int32_t wrapped(int32_t value, int32_t step, int32_t count) {
  return ((value + step) % count + count) % count;
}

// The font has lower-case letters only; what it lacks stays a blank cell.
// "$" ends a row for the writer and "[" "]" switch its ink: none may come
// from a name.
std::string writable(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
    if (ch == '$' || ch == '[' || ch == ']') ch = ' ';
    out += ch;
  }
  return out;
}

int32_t index_of_scale(const std::string& name) {
  for (int32_t i = 0; i < 3; ++i)
    if (name == setup_scales[i]) return i;
  return 0;
}

void write_row(const std::string& text, int32_t x, int32_t y) {
  const std::string row = text + "$";
  draw_text_line(row.c_str(), x, y);
  current_colour = normal_colour;  // the writer's ink carries over: none does here
}

}  // namespace

SetupScreen setup_open(std::vector<SetupDisplay> displays, std::vector<std::string> outputs,
                       const Settings& saved) {
  if (displays.empty()) displays.push_back(SetupDisplay{"", 0, 0, 0});
  SetupScreen screen{std::move(displays), std::move(outputs), SetupLine::start, 0, false, 0, 0, 0};
  if (!saved.display.empty()) {
    const long number = std::stol(saved.display);
    if (number >= 1 && number <= static_cast<long>(screen.displays.size()))
      screen.display = static_cast<int32_t>(number - 1);
  }
  screen.full_screen = saved.mode == "fullscreen";
  screen.scale = index_of_scale(saved.scale);
  const int32_t none = static_cast<int32_t>(screen.outputs.size()) + 1;
  if (saved.sound == "none") screen.sound = none;
  for (size_t i = 0; i < screen.outputs.size(); ++i)
    if (saved.sound == screen.outputs[i]) screen.sound = static_cast<int32_t>(i) + 1;
  if (settings_value_valid("delay", saved.delay)) screen.delay = std::stoi(saved.delay);
  return screen;
}

Settings setup_choices(const SetupScreen& screen) {
  Settings settings;
  settings.display = std::to_string(screen.display + 1);
  settings.mode = screen.full_screen ? "fullscreen" : "window";
  settings.scale = setup_scales[screen.scale];
  const int32_t outputs = static_cast<int32_t>(screen.outputs.size());
  if (screen.sound == outputs + 1) settings.sound = "none";
  else if (screen.sound >= 1) settings.sound = screen.outputs[screen.sound - 1];
  settings.delay = std::to_string(screen.delay);
  if (screen.delay > 0) settings.delay.insert(settings.delay.begin(), '+');
  return settings;
}

SetupAction setup_key(SetupScreen& screen, SetupKey key) {
  const int32_t line = static_cast<int32_t>(screen.line);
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
    case SetupLine::mode: screen.full_screen = !screen.full_screen; break;
    case SetupLine::scale: screen.scale = wrapped(screen.scale, step, 3); break;
    case SetupLine::sound:
      screen.sound = wrapped(screen.sound, step, static_cast<int32_t>(screen.outputs.size()) + 2);
      break;
    case SetupLine::delay:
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
      std::string text = "display     " + std::to_string(screen.display + 1) + ": " + d.name;
      if (d.width > 0) {
        text += ' ';
        text += std::to_string(d.width);
        text += 'x';
        text += std::to_string(d.height);
      }
      if (d.refresh > 0) {
        text += ' ';
        text += std::to_string(d.refresh);
        text += "hz";
      }
      return writable(text);
    }
    case SetupLine::mode:
      return screen.full_screen ? "picture     full screen" : "picture     window";
    case SetupLine::scale: return std::string("scale       ") + setup_scales[screen.scale];
    case SetupLine::sound: {
      const int32_t outputs = static_cast<int32_t>(screen.outputs.size());
      if (screen.sound == 0) return "sound       default output";
      if (screen.sound == outputs + 1) return "sound       none";
      return writable("sound       " + screen.outputs[screen.sound - 1]);
    }
    case SetupLine::delay:
      return "sound delay " + setup_choices(screen).delay + " ms";
    case SetupLine::test_picture: return "test picture";
    case SetupLine::sync_check: return "sync check";
    case SetupLine::start: return "start";
  }
  return "";
}

int32_t setup_line_at(int32_t y) {
  const int32_t from_first = y - setup_first_line_y + (setup_line_pitch - 9) / 2;
  if (from_first < 0) return -1;
  const int32_t line = from_first / setup_line_pitch;
  return line < setup_line_count ? line : -1;
}

void draw_setup_screen(const SetupScreen& screen) {
  init_text_colours();
  fill_frame_area(FrameArea{0, frame_width - 1, 0, frame_height - 1}, paper_colour);
  fill_frame_area(FrameArea{0, frame_width - 1, 40, 40 + rule_height - 1}, rule_colour);
  fill_frame_area(FrameArea{0, frame_width - 1, 420, 420 + rule_height - 1}, rule_colour);
  write_row("[qvx iv]  set up the show", setup_text_x, 20);
  for (int32_t i = 0; i < setup_line_count; ++i) {
    const SetupLine line = static_cast<SetupLine>(i);
    const int32_t y = setup_first_line_y + i * setup_line_pitch;
    const std::string text = setup_line_text(screen, line);
    // The chosen line in the show's red, a mark before it.
    if (line == screen.line) write_row("[#  " + text + "]", setup_text_x - 4 * glyph_pitch, y);
    else write_row(text, setup_text_x, y);
  }
  write_row("up down: line   left right: change", setup_text_x, 440);
  write_row("enter: check or start   esc: leave", setup_text_x, 456);
}
