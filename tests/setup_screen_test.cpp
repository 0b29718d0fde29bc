// The setup screen's core without a window: the keys against a table, the
// saved choices shown and given back, the screen drawn with the real font,
// the test picture's checkerboard, ramp, circle and line of what to look
// for, and the sync check's flash and click from one frame count.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "assets/data_pack.h"
#include "assets/images.h"
#include "intro/show_checks.h"
#include "setup/setup_screen.h"

namespace {

SetupScreen two_of_each(const Settings& saved = {}) {
  return setup_open({{"Left", 1920, 1080, 60}, {"Projector", 1024, 768, 50}}, {"Desk", "HDMI"},
                    saved);
}

struct KeyCase {
  std::vector<SetupKey> keys;
  SetupAction last;           // what the last key asks
  const char* line;           // the chosen line's text after them
  Settings choices;           // what would be saved
};

using K = SetupKey;
using A = SetupAction;

std::vector<SetupKey> operator+(std::vector<SetupKey> a, const std::vector<SetupKey>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(SetupKeys, ArrowsEnterAndEscapeFromTheOpening) {
  const Settings defaults{"1", "sharp", "window", "", "0"};
  const std::vector<KeyCase> cases = {
      {{K::enter}, A::start, "start", defaults},
      {{K::escape}, A::leave, "start", defaults},
      {{K::left}, A::stay, "start", defaults},  // "Start" has no value
      {{K::down}, A::stay, "display     1: left 1920x1080 60hz", defaults},  // goes round
      {{K::up}, A::stay, "sync check", defaults},
      {{K::up, K::enter}, A::sync_check, "sync check", defaults},
      {{K::up, K::up, K::enter}, A::test_picture, "test picture", defaults},
      {{K::down, K::right}, A::stay, "display     2: projector 1024x768 50hz",
       {"2", "sharp", "window", "", "0"}},
      {{K::down, K::left}, A::stay, "display     2: projector 1024x768 50hz",
       {"2", "sharp", "window", "", "0"}},
      {{K::down, K::down, K::right}, A::stay, "picture     full screen",
       {"1", "sharp", "fullscreen", "", "0"}},
      {{K::down, K::down, K::down, K::right}, A::stay, "scale       integer",
       {"1", "integer", "window", "", "0"}},
      {{K::down, K::down, K::down, K::left}, A::stay, "scale       nearest",
       {"1", "nearest", "window", "", "0"}},
      {{K::up, K::up, K::up, K::up, K::right}, A::stay, "sound       desk",
       {"1", "sharp", "window", "Desk", "0"}},
      {{K::up, K::up, K::up, K::up, K::left}, A::stay, "sound       none",
       {"1", "sharp", "window", "none", "0"}},
      {{K::up, K::up, K::up, K::up, K::left, K::left}, A::stay, "sound       hdmi",
       {"1", "sharp", "window", "HDMI", "0"}},
      {{K::up, K::up, K::up, K::up, K::right, K::enter}, A::stay, "sound       desk",
       {"1", "sharp", "window", "Desk", "0"}},  // Enter on a value does nothing
      {{K::up, K::up, K::up, K::up, K::right, K::down, K::down, K::down, K::down, K::enter},
       A::start, "start", {"1", "sharp", "window", "Desk", "0"}},
      // The sound delay: steps of 10 ms, stopping at the bounds.
      {{K::up, K::up, K::up, K::right}, A::stay, "delay       sound 10 ms later",
       {"1", "sharp", "window", "", "+10"}},
      {{K::up, K::up, K::up, K::left, K::left, K::left}, A::stay, "delay       sound 30 ms earlier",
       {"1", "sharp", "window", "", "-30"}},
      {{K::up, K::up, K::up, K::right, K::left}, A::stay, "delay       none", defaults},
      {std::vector<SetupKey>(3, K::up) + std::vector<SetupKey>(60, K::right), A::stay,
       "delay       sound 500 ms later", {"1", "sharp", "window", "", "+500"}},
      {std::vector<SetupKey>(3, K::up) + std::vector<SetupKey>(60, K::left), A::stay,
       "delay       sound 500 ms earlier", {"1", "sharp", "window", "", "-500"}},
  };
  for (const KeyCase& c : cases) {
    SetupScreen screen = two_of_each();
    SetupAction last = A::stay;
    for (SetupKey key : c.keys) last = setup_key(screen, key);
    const Settings got = setup_choices(screen);
    SCOPED_TRACE(c.line);
    EXPECT_EQ(last, c.last);
    EXPECT_EQ(setup_line_text(screen, screen.line), c.line);
    EXPECT_EQ(got.display, c.choices.display);
    EXPECT_EQ(got.scale, c.choices.scale);
    EXPECT_EQ(got.mode, c.choices.mode);
    EXPECT_EQ(got.sound, c.choices.sound);
    EXPECT_EQ(got.delay, c.choices.delay);
  }
}

TEST(SetupOpen, ShowsWhatWasSavedAndPassesOverWhatIsGone) {
  struct Case {
    const char* note;
    Settings saved, shown;
    std::vector<std::string> notes;
  };
  const std::vector<Case> cases = {
      {"all there",
       {"2", "nearest", "fullscreen", "HDMI", "-120"},
       {"2", "nearest", "fullscreen", "HDMI", "-120"},
       {}},
      {"no sound", {"", "integer", "", "none", "+40"}, {"1", "integer", "window", "none", "+40"}, {}},
      {"unplugged since",
       {"3", "", "window", "Gone", ""},
       {"1", "sharp", "window", "", "0"},
       {"The saved display 3 is not there: this machine has 2; display 1 is shown.",
        "The saved sound output \"Gone\" is not there; the default output is shown."}},
      {"a delay without its sign", {"", "", "", "", "75"}, {"1", "sharp", "window", "", "+75"}, {}},
  };
  for (const Case& c : cases) {
    const SetupScreen screen = two_of_each(c.saved);
    SCOPED_TRACE(c.note);
    EXPECT_EQ(screen.line, SetupLine::start);
    EXPECT_EQ(screen.notes, c.notes);
    const Settings got = setup_choices(screen);
    EXPECT_EQ(got.display, c.shown.display);
    EXPECT_EQ(got.scale, c.shown.scale);
    EXPECT_EQ(got.mode, c.shown.mode);
    EXPECT_EQ(got.sound, c.shown.sound);
    EXPECT_EQ(got.delay, c.shown.delay);
  }
}

// A name with what the font writer takes for its own marks writes as blanks.
TEST(SetupOpen, NamesCannotEndOrColourTheRow) {
  const SetupScreen screen = setup_open({{"A$B[C]", 0, 0, 0}}, {}, {});
  EXPECT_EQ(setup_line_text(screen, SetupLine::display), "display     1: a b c ");
}

// Names beyond ASCII as their nearest letters; one too long for its line
// loses its middle, so that the end that tells two outputs apart stays.
TEST(SetupNames, FoldedToTheFontAndShortenedInTheMiddle) {
  const struct {
    const char* name;
    size_t cells;
    const char* written;
  } cases[] = {
      {"\xc3\x89\x63ran HDMI \xe2\x80\x93 Salle \xc3\x9c\x62\x65r", 44, "ecran hdmi - salle uber"},
      {"Stra\xc3\x9f\x65 \xc3\x86gir \xc3\x98resund \xc5\x81\xc3\xb3\x64\xc5\xba \xc5\x92uvre", 44,
       "strasse aegir oresund lodz oeuvre"},
      {"\xc3\xa0\xc3\xbf \xc4\x80\xc5\xbf \xc4\xb2 \xc2\xbf\xc2\xa1 \xe2\x80\x9cq\xe2\x80\x9d \xe2\x80\xa6", 44,
       "ay as ij ?!  q  ..."},
      {"\xe3\x83\xa2\xe3\x83\x8b\xe3\x82\xbf 2", 44, "??? 2"},  // no likeness: one mark a character
      {"bad \xff byte, cut \xc3", 44, "bad ? byte, cut ?"},
      {"Family 17h/19h HD Audio Controller Analog Stereo", 32, "family 17h/19h...r analog stereo"},
      {"Family 17h/19h HD Audio Controller Digital Stereo (HDMI 2)", 32, "family 17h/19h...stereo (hdmi 2)"},
      {"exactly ten", 11, "exactly ten"},
      {"exactly ten!", 11, "exac...ten!"},
  };
  for (const auto& c : cases) {
    const std::string got = setup_fitted(c.name, c.cells);
    EXPECT_EQ(got, c.written) << c.name;
    EXPECT_LE(got.size(), c.cells) << c.name;
  }
}

// The display and sound lines fit their row whatever the name.
TEST(SetupNames, LinesFitTheirRow) {
  const std::string long_name(80, 'n');
  SetupScreen screen = setup_open({{long_name + "end", 3840, 2160, 144}}, {long_name + "tail"}, Settings{});
  screen.sound = 1;
  const std::string display = setup_line_text(screen, SetupLine::display);
  const std::string sound = setup_line_text(screen, SetupLine::sound);
  EXPECT_EQ(display.size(), setup_row_cells);
  EXPECT_EQ(display.substr(display.size() - 24), "...nnend 3840x2160 144hz");
  EXPECT_EQ(sound.size(), setup_row_cells);
  EXPECT_EQ(sound.substr(sound.size() - 4), "tail");
}

// Notes in rows of the screen's width, words kept whole where they fit, a
// word longer than a row (a path) cut where the row ends.
TEST(SetupNotes, WrappedMarkedAndLimited) {
  SetupScreen screen = two_of_each();
  setup_note(screen, "Settings /home/someone/.config/qvx-iv/settings.conf: ignored line 2 (scale 'huge' is not sharp, integer or nearest)");
  setup_note(screen, "The saved display 3 is not there.");
  setup_note(screen, "The saved display 3 is not there.");  // once only
  const std::vector<std::string> want = {
      "! settings",
      "  /home/someone/.config/qvx-iv/settings.conf",
      "  : ignored line 2 (scale 'huge' is not",
      "  sharp, integer or nearest)",
      "! the saved display 3 is not there.",
  };
  EXPECT_EQ(screen.notes.size(), 2u);
  const std::vector<std::string> rows = setup_note_rows(screen);
  for (const std::string& row : rows) EXPECT_LE(row.size(), setup_row_cells) << row;
  EXPECT_EQ(rows, want);
  setup_note(screen, "One more.");
  setup_note(screen, "And one more.");
  setup_note(screen, "And the last.");
  const std::vector<std::string> cut = setup_note_rows(screen);
  ASSERT_EQ(cut.size(), setup_note_most_rows);
  EXPECT_EQ(cut.back(), "! and one more. ...");
}

uint32_t checksum_of_frame() {
  uint32_t sum = 2166136261u;  // FNV-1a over the pixels' 24 colour bits
  for (uint32_t pixel : Frame)
    for (int shift = 0; shift < 24; shift += 8) sum = (sum ^ ((pixel >> shift) & 0xFF)) * 16777619u;
  return sum;
}

class WithFont : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    allocate_blocks();
    ASSERT_TRUE(read_data_pack(QVX_DATA_FILE));
  }
};

// The screen as first shown: a few pixels, ink on each line, and the sum of
// the whole, taken once the same screen had been looked at (the program
// test keeps its screenshot as setup_screen.png in the build folder).
TEST_F(WithFont, TheOpeningScreen) {
  const SetupScreen screen = two_of_each();
  draw_setup_screen(screen);
  EXPECT_EQ(Frame[0] & 0xFFFFFF, 0xE8E4DCu);           // paper
  EXPECT_EQ(Frame[41 * 640 + 5] & 0xFFFFFF, 0xF51029u);  // the red rule
  // Each line's row holds ink; the chosen one ("start", the last) red ink.
  for (int32_t i = 0; i < setup_line_count; ++i) {
    const int32_t y = setup_first_line_y + i * setup_line_pitch;
    uint32_t black = 0, red = 0;
    for (int32_t r = y; r < y + 9; ++r)
      for (int32_t x = 0; x < 640; ++x) {
        const uint32_t p = Frame[r * 640 + x] & 0xFFFFFF;
        black += p == 0;
        red += p == 0xF51029u;
      }
    SCOPED_TRACE(i);
    EXPECT_EQ(black > 0, i != setup_line_count - 1);
    EXPECT_EQ(red > 0, i == setup_line_count - 1);
  }
  EXPECT_EQ(checksum_of_frame(), 2496522849u);
}

// A note's rows hold ink below the lines and above the lower rule, its mark
// in red; without notes that band is paper.
TEST_F(WithFont, NotesAreWrittenBelowTheLines) {
  SetupScreen screen = two_of_each({"3", "", "", "", ""});
  for (bool noted : {false, true}) {
    if (!noted) screen.notes.clear();
    else screen = two_of_each({"3", "", "", "", ""});
    draw_setup_screen(screen);
    uint32_t black = 0, red = 0;
    for (int32_t r = setup_first_note_y; r < 420; ++r)
      for (int32_t x = 0; x < 640; ++x) {
        const uint32_t p = Frame[r * 640 + x] & 0xFFFFFF;
        black += p == 0;
        red += p == 0xF51029u;
      }
    SCOPED_TRACE(noted);
    EXPECT_EQ(black > 0, noted);
    EXPECT_EQ(red > 0, noted);
  }
}

TEST_F(WithFont, TheTestPictureCheckerboardIsExact) {
  draw_test_picture({"test picture"});
  for (int32_t y = checker_y0; y <= checker_y1; ++y)
    for (int32_t x = checker_x0; x <= checker_x1; ++x)
      ASSERT_EQ(Frame[y * 640 + x] & 0xFFFFFF, ((x + y) & 1) == 0 ? 0xFFFFFFu : 0u) << x << "," << y;
  // The edges: white outermost, red inside.
  for (int32_t x = 0; x < 640; ++x) {
    EXPECT_EQ(Frame[x] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(Frame[479 * 640 + x] & 0xFFFFFF, 0xFFFFFFu);
  }
  EXPECT_EQ(Frame[1 * 640 + 320] & 0xFFFFFF, 0xF51029u);
  EXPECT_EQ(Frame[240 * 640 + 638] & 0xFFFFFF, 0xF51029u);
}

uint32_t at(int32_t x, int32_t y) { return Frame[y * 640 + x] & 0xFFFFFF; }

// Each band of the ramp one grey, 0, 17, 34 ... 255 from the left, so that
// every step differs from the next by the same amount; a frame around them.
TEST_F(WithFont, TheTestPictureRampHasSixteenEvenSteps) {
  draw_test_picture({"test picture"});
  for (int32_t step = 0; step < 16; ++step) {
    const uint32_t grey = 0x010101u * static_cast<uint32_t>(17 * step);
    const int32_t x0 = ramp_x0 + step * ramp_step_width;
    uint32_t other = 0;
    for (int32_t y = ramp_y0; y <= ramp_y1; ++y)
      for (int32_t x = x0; x < x0 + ramp_step_width; ++x) other += at(x, y) != grey;
    EXPECT_EQ(other, 0u) << "step " << step;
  }
  // Its grey frame, which the black step's band shows against.
  for (const auto& [x, y] : {std::pair{ramp_x0 - 1, ramp_y0}, {ramp_x0, ramp_y0 - 1},
                             {ramp_x0, ramp_y1 + 1}, {ramp_x0 + 16 * ramp_step_width, ramp_y1}})
    EXPECT_EQ(at(x, y), 0x606060u) << x << "," << y;
}

// The circle's pixels: each within half a pixel of the radius, the set the
// same under the eight mirrors (so as wide as tall), closed (every pixel
// has two neighbours on it), through the four points straight out from the
// centre, and nothing else white around it.
TEST_F(WithFont, TheTestPictureCircleIsRound) {
  draw_test_picture({"test picture"});
  const int32_t r = circle_radius;
  std::vector<std::vector<bool>> on(2 * r + 5, std::vector<bool>(2 * r + 5, false));
  const auto is_on = [&](int32_t dx, int32_t dy) { return on[dy + r + 2][dx + r + 2]; };
  int32_t pixels = 0;
  for (int32_t dy = -r - 2; dy <= r + 2; ++dy)
    for (int32_t dx = -r - 2; dx <= r + 2; ++dx)
      if (at(circle_x + dx, circle_y + dy) == 0xFFFFFFu) {
        on[dy + r + 2][dx + r + 2] = true;
        ++pixels;
        ASSERT_LE(std::abs(std::hypot(dx, dy) - r), 0.5) << dx << "," << dy;
      }
  EXPECT_GT(pixels, 4 * r);  // a whole round: about 2 pi r / 1.2 pixels
  for (int32_t dy = -r; dy <= r; ++dy)
    for (int32_t dx = -r; dx <= r; ++dx) {
      if (!is_on(dx, dy)) continue;
      SCOPED_TRACE(std::to_string(dx) + "," + std::to_string(dy));
      for (const auto& [mx, my] : {std::pair{-dx, dy}, {dx, -dy}, {dy, dx}, {-dy, -dx}})
        EXPECT_TRUE(is_on(mx, my)) << "mirror " << mx << "," << my;
      int32_t neighbours = 0;
      for (int32_t ny = -1; ny <= 1; ++ny)
        for (int32_t nx = -1; nx <= 1; ++nx)
          neighbours += (nx != 0 || ny != 0) && is_on(dx + nx, dy + ny);
      EXPECT_GE(neighbours, 2);
    }
  for (const auto& [dx, dy] : {std::pair{r, 0}, {-r, 0}, {0, r}, {0, -r}})
    EXPECT_TRUE(is_on(dx, dy));
}

// The line of what to look for: ink in each of its characters' cells and in
// no blank one, all inside the picture's edges.
TEST_F(WithFont, TheTestPictureSaysWhatToLookFor) {
  draw_test_picture({"test picture"});
  const std::string line = test_picture_checks;
  ASSERT_LE(check_line_x + static_cast<int32_t>(line.size()) * 13 - 1, 637);
  for (size_t i = 0; i < line.size(); ++i) {
    const int32_t x0 = check_line_x + static_cast<int32_t>(i) * 13;
    uint32_t ink = 0;
    for (int32_t y = check_line_y; y < check_line_y + 9; ++y)
      for (int32_t x = x0; x < x0 + 12; ++x) ink += at(x, y) == 0xFFFFFFu;
    EXPECT_EQ(ink > 0, line[i] != ' ') << i << " '" << line[i] << "'";
  }
}

// Frame n's flash and frame n's sound come from the same count: without a
// delay a click starts with the first sample of each frame that starts a
// flash, and no other frame holds sound; a delay moves every click by as
// many samples, later or earlier, wherever that lands in a frame.
TEST(SyncCheck, FlashAndClickInTheSameFrameOrDelayedByAsMuch) {
  for (const int32_t delay : {0, 441, 13230, -13230, -22050}) {
    SCOPED_TRACE(delay);
    std::vector<int16_t> block(2 * sync_samples_per_frame);
    std::vector<int64_t> starts, ends;  // each click's first and last sounding sample
    for (int64_t frame = 0; frame < 4 * sync_frame_rate; ++frame) {
      sync_sound(frame, delay, block.data());
      for (int32_t i = 0; i < sync_samples_per_frame; ++i) {
        if (block[2 * i] != block[2 * i + 1]) ADD_FAILURE() << "not the same on both sides";
        if (block[2 * i] == 0) continue;
        const int64_t at = frame * sync_samples_per_frame + i;
        if (ends.empty() || at - ends.back() > sync_click_samples) {
          starts.push_back(at);
          ends.push_back(at);
        }
        ends.back() = at;
      }
    }
    ASSERT_GE(starts.size(), 3u);
    // The clicks a second apart, on the flashes' own samples moved by the delay.
    const int64_t first = ((delay % sync_sample_rate) + sync_sample_rate) % sync_sample_rate;
    for (size_t k = 0; k < starts.size(); ++k) {
      EXPECT_EQ(starts[k], first + static_cast<int64_t>(k) * sync_sample_rate) << k;
      EXPECT_GE(ends[k] - starts[k], sync_click_samples - 8);  // its tail, decayed to near 0
      EXPECT_LT(ends[k] - starts[k], sync_click_samples);
    }
    if (delay == 0)
      for (int64_t start : starts) {
        const int64_t frame = start / sync_samples_per_frame;
        EXPECT_EQ(start % sync_samples_per_frame, 0);
        EXPECT_TRUE(sync_flashes(frame) && (frame == 0 || !sync_flashes(frame - 1)));
      }
  }
}

// The frames drawn: white whole while flashing, black with the caption's
// grey ink otherwise.
TEST_F(WithFont, SyncFramesFlashWhole) {
  for (int64_t frame : {0, 1, 2, 3, 59, 60, 62, 63}) {
    draw_sync_frame(frame);
    uint32_t white = 0, black = 0, ink = 0;
    for (uint32_t pixel : Frame) {
      white += (pixel & 0xFFFFFF) == 0xFFFFFF;
      black += (pixel & 0xFFFFFF) == 0;
      ink += (pixel & 0xFFFFFF) == 0x606060;
    }
    SCOPED_TRACE(frame);
    EXPECT_EQ(white, sync_flashes(frame) ? 640u * 480u : 0u);
    EXPECT_EQ(black + ink, sync_flashes(frame) ? 0u : 640u * 480u);
    EXPECT_EQ(ink > 0, !sync_flashes(frame));
  }
}

}  // namespace
