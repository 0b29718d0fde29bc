// The timeline as the capture program shows it: fade-in, opening bands, main
// loop, exit bands and still frames, and the ways a run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/capture_frames.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"
#include "capture/png_io.h"

namespace {

// Runs the capture program in a fresh directory for each scenario and checks the frames and sound
// it leaves on disk. The tests count time in calls, numbered from 1: the fade-in takes 1 to 256,
// the opening bands 257 to 316, and the main loop follows until Escape or a close. Expected
// pictures are computed from the fixture's pixel functions, with band positions turned into one
// character per row so that a mismatch reads as a map of the screen. Where a run's length matters,
// the sound must be requested through with_sound before calls() is used.
constexpr int32_t width = 640;
constexpr int32_t height = 480;

struct Capture {
  std::string dir;
  RunResult result;

  bool has_frame(int64_t n) const { return file_exists(capture_frame_path(dir, n)); }
  std::vector<uint32_t> frame(int64_t n) const { return read_capture_frame(dir, n); }
  // How many calls the run made: its sound holds 735 sample frames of four
  // bytes for each, after the 44-byte header (runs made with `with_sound`).
  int64_t calls() const {
    // For example, 2,058,044 bytes less the header is 2,058,000, and at 2,940 bytes a call that
    // makes 700 calls. Without run.wav, file_size throws.
    return (static_cast<int64_t>(std::filesystem::file_size(dir + "/run.wav")) - 44) / (735 * 4);
  }
};

// The capture refuses frames past the run's end, so a run's length is read
// from its sound instead.
std::vector<std::string> with_sound(std::vector<std::string> options) {
  options.insert(options.end(), {"--wav", "run.wav"});
  return options;
}

Capture capture(const std::vector<std::string>& options,
                const std::vector<uint8_t>& pack = fixture_pack()) {
  Capture c;
  c.dir = make_temp_dir();
  // An empty pack leaves the directory without data.qvx.
  if (!pack.empty()) write_file(c.dir + "/data.qvx", pack);
  std::vector<std::string> args = {QVX_CAPTURE};
  args.insert(args.end(), options.begin(), options.end());
  c.result = run_program(args, c.dir);
  return c;
}

// Caps each channel separately instead of scaling it, so dark channels reach their final value
// first: 0xFF4001 at level 2 gives 0x020201. A level of 255 or more changes no channel, and the
// top byte is dropped.
uint32_t clamp_pixel(uint32_t p, uint32_t level) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) out |= std::min((p >> shift) & 0xFF, level) << shift;
  return out;
}

bool row_is(const std::vector<uint32_t>& frame, int32_t y, uint32_t (*picture)(int32_t, int32_t)) {
  for (int32_t x = 0; x < width; ++x)
    if (frame[y * width + x] != picture(x, y)) return false;
  return true;
}

// The fixture's scene left of the snake is the plain background colour.
bool row_shows_scene(const std::vector<uint32_t>& frame, int32_t y) {
  for (int32_t x = 0; x < 384; ++x)
    if (frame[y * width + x] != fixture_background_colour) return false;
  return true;
}

// Rows covered by a picture's bands, as a string of 'P' (picture) and '.' (scene).
std::string band_rows(const std::vector<uint32_t>& frame, uint32_t (*picture)(int32_t, int32_t)) {
  std::string rows;
  for (int32_t y = 0; y < height; ++y) {
    bool covered = row_is(frame, y, picture);
    bool scene = row_shows_scene(frame, y);
    // A row that matches both pictures or neither becomes '?', which expected_bands never
    // produces, so a torn or ambiguous row fails the comparison.
    rows += covered && !scene ? 'P' : (scene && !covered ? '.' : '?');
  }
  return rows;
}

// A count of zero or below draws no band on that side, and counts that together reach the height
// cover every row.
std::string expected_bands(int32_t top_rows, int32_t bottom_rows) {
  std::string rows(height, '.');
  for (int32_t y = 0; y < height; ++y)
    if (y < top_rows || y >= height - bottom_rows) rows[y] = 'P';
  return rows;
}

TEST(Timeline, FadeInClampsTheTitleToTheRisingLevel) {
  Capture c = capture({"--frames", "1,127,128,256"});
  ASSERT_EQ(c.result.status, 0) << c.result.errors;
  for (int64_t k : {1, 127, 128, 256}) {
    std::vector<uint32_t> frame = c.frame(k);
    // The levels are 2, 254, 256 and 512: call 127 is the last that can still alter a channel, and
    // from 128 the title shows in full.
    uint32_t level = static_cast<uint32_t>(2 * k);
    int32_t wrong = 0;
    for (int32_t y = 0; y < height; ++y)
      for (int32_t x = 0; x < width; ++x)
        wrong += frame[y * width + x] != clamp_pixel(fixture_title_pixel(x, y), level);
    EXPECT_EQ(wrong, 0) << "fade-in frame " << k;
  }
  EXPECT_FALSE(c.has_frame(257)) << "the run ends after the last frame asked for";
}

TEST(Timeline, OpeningBandsOpenFromTheMiddle) {
  // Opening frame k is call 256 + k; call 317 is the main loop's first.
  Capture c = capture({"--frames", "257,258,259,316,317"});
  ASSERT_EQ(c.result.status, 0) << c.result.errors;
  for (int32_t k : {1, 2, 3, 60}) {
    // Frames 1 and 2 still cover the screen (246 + 245 and 242 + 241 rows). Frame 3 has 238 + 237,
    // which opens rows 237 to 241, and frame 60 keeps 10 + 9 until the main loop clears them.
    int32_t bottom = std::max(0, 250 - 4 * k);
    int32_t top = std::max(0, 249 - 4 * k);
    EXPECT_EQ(band_rows(c.frame(256 + k), fixture_title_pixel), expected_bands(top, bottom))
        << "opening frame " << k;
  }
  EXPECT_EQ(band_rows(c.frame(317), fixture_title_pixel), expected_bands(0, 0));
}

TEST(Timeline, ExitBandsCloseAndTheLastFrameStaysForTheVolumeFade) {
  constexpr int64_t escape = 400;
  Capture c = capture(with_sound({"--escape-at", "400", "--frames", "399-401,521-523,600-700"}));
  ASSERT_EQ(c.result.status, 0) << c.result.errors;
  EXPECT_TRUE(c.has_frame(399));
  EXPECT_FALSE(c.has_frame(escape)) << "the call that delivers Escape shows no frame";
  for (int32_t k : {1, 121, 122, 200}) {
    // Frame 1 gives 0 and -1, so no band yet. Frame 121 gives 240 and 239, leaving only row 239
    // open, and frame 122 closes it with 242 and 241.
    int32_t bottom = std::min(480, 2 * k - 2);
    int32_t top = std::min(480, 2 * k - 3);
    std::string expected = expected_bands(top, bottom);
    if (k >= 122) expected = std::string(height, 'P');
    EXPECT_EQ(band_rows(c.frame(escape + k), fixture_closing_pixel), expected)
        << "exit frame " << k;
  }
  // Exit frame 200 is the reference, and the 100 after it must equal it pixel for pixel.
  std::vector<uint32_t> last_drawn = c.frame(escape + 200);
  for (int64_t n = escape + 201; n <= escape + 300; ++n)
    ASSERT_EQ(c.frame(n), last_drawn) << "still frame " << n;
  EXPECT_EQ(c.calls(), escape + 300);
}

TEST(Timeline, SecondExitFrameCoversRowsZeroAndTheBottomTwo) {
  Capture c = capture({"--escape-at", "400", "--frames", "402", "--last", "402"});
  ASSERT_EQ(c.result.status, 0) << c.result.errors;
  std::string expected = expected_bands(1, 2);
  EXPECT_EQ(band_rows(c.frame(402), fixture_closing_pixel), expected);
}

// Escape in every phase gives exactly 300 exit frames and status 0.
TEST(Timeline, EscapeInEveryPhaseRunsTheWholeExitSequence) {
  // 1, 100 and 256 fall in the fade-in, 280 and 316 in the opening, 900 in the main loop; 256 and
  // 316 are the last calls of their phases.
  for (int64_t escape : {1, 100, 256, 280, 316, 900}) {
    std::string last = std::to_string(escape + 300);
    Capture c = capture(with_sound({"--escape-at", std::to_string(escape), "--frames",
                                    std::to_string(escape + 200) + "-" + last}));
    ASSERT_EQ(c.result.status, 0) << "escape at " << escape << ": " << c.result.errors;
    EXPECT_TRUE(c.has_frame(escape + 300)) << "escape at " << escape;
    EXPECT_EQ(c.calls(), escape + 300) << "escape at " << escape;
    EXPECT_EQ(band_rows(c.frame(escape + 200), fixture_closing_pixel), std::string(height, 'P'));
  }
}

TEST(Timeline, SecondEscapeDuringTheExitIsIgnored) {
  // The exit begun at 100 must end at 400; restarting it at 150 or 350 would move the end to 450
  // or 650.
  Capture c = capture(with_sound(
      {"--escape-at", "100", "--escape-at", "150", "--escape-at", "350", "--frames", "400"}));
  ASSERT_EQ(c.result.status, 0) << c.result.errors;
  EXPECT_TRUE(c.has_frame(400));
  EXPECT_EQ(c.calls(), 400);
}

TEST(Timeline, CloseEndsAtOnceAlsoDuringTheExit) {
  // The call that delivers the close shows no frame but still adds its sound, hence 150 calls with
  // 149 as the last frame.
  Capture during_exit =
      capture(with_sound({"--escape-at", "100", "--close-at", "150", "--frames", "149-150"}));
  EXPECT_EQ(during_exit.result.status, 0) << during_exit.result.errors;
  EXPECT_TRUE(during_exit.has_frame(149));
  EXPECT_FALSE(during_exit.has_frame(150));
  EXPECT_EQ(during_exit.calls(), 150);

  Capture in_main_loop = capture(with_sound({"--close-at", "500", "--frames", "499-500"}));
  EXPECT_EQ(in_main_loop.result.status, 0) << in_main_loop.result.errors;
  EXPECT_TRUE(in_main_loop.has_frame(499));
  EXPECT_FALSE(in_main_loop.has_frame(500));
  EXPECT_EQ(in_main_loop.calls(), 500);
}

}  // namespace
