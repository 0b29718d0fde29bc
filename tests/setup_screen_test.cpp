// The setup screen's core without a window: the keys against a table, the
// saved choices shown and given back, the screen drawn with the real font,
// the test picture's checkerboard, and the sync check's flash and click
// from one frame count.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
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
      {{K::up, K::up, K::up, K::right}, A::stay, "sound delay +10 ms",
       {"1", "sharp", "window", "", "+10"}},
      {{K::up, K::up, K::up, K::left, K::left, K::left}, A::stay, "sound delay -30 ms",
       {"1", "sharp", "window", "", "-30"}},
      {{K::up, K::up, K::up, K::right, K::left}, A::stay, "sound delay 0 ms", defaults},
      {std::vector<SetupKey>(3, K::up) + std::vector<SetupKey>(60, K::right), A::stay,
       "sound delay +500 ms", {"1", "sharp", "window", "", "+500"}},
      {std::vector<SetupKey>(3, K::up) + std::vector<SetupKey>(60, K::left), A::stay,
       "sound delay -500 ms", {"1", "sharp", "window", "", "-500"}},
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
    Settings saved, shown;
  };
  const std::vector<Case> cases = {
      {{"2", "nearest", "fullscreen", "HDMI", "-120"}, {"2", "nearest", "fullscreen", "HDMI", "-120"}},
      {{"", "integer", "", "none", "+40"}, {"1", "integer", "window", "none", "+40"}},
      {{"3", "", "window", "Gone", ""}, {"1", "sharp", "window", "", "0"}},  // unplugged since
      {{"", "", "", "", "75"}, {"1", "sharp", "window", "", "+75"}},
  };
  for (const Case& c : cases) {
    const SetupScreen screen = two_of_each(c.saved);
    EXPECT_EQ(screen.line, SetupLine::start);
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
  EXPECT_EQ(checksum_of_frame(), 2257128721u);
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

// Frame n's flash and frame n's sound come from the same count: a click
// starts with the first sample of each frame that starts a flash, and no
// other frame holds sound.
TEST(SyncCheck, FlashAndClickInTheSameFrame) {
  std::vector<int16_t> block(2 * sync_samples_per_frame);
  int32_t flashes = 0;
  for (int64_t frame = 0; frame < 3 * sync_frame_rate; ++frame) {
    sync_sound(frame, block.data());
    int32_t first_sound = -1, last_sound = -1;
    for (int32_t i = 0; i < sync_samples_per_frame; ++i)
      if (block[2 * i] != 0 || block[2 * i + 1] != 0) {
        if (first_sound < 0) first_sound = i;
        last_sound = i;
      }
    const bool flash_starts = sync_flashes(frame) && (frame == 0 || !sync_flashes(frame - 1));
    SCOPED_TRACE(frame);
    EXPECT_EQ(first_sound, flash_starts ? 0 : -1);
    if (flash_starts) {
      ++flashes;
      EXPECT_GE(last_sound, sync_click_samples - 8);  // the click's tail, decayed to near 0
      EXPECT_LT(last_sound, sync_click_samples);
    }
  }
  EXPECT_EQ(flashes, 3);  // once a second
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
