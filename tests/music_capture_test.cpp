// The sound of whole runs, as intro-capture renders it through the same music
// control and player as the real programs: silent fade-in, the module from
// its beginning, the volume of the still frames, and the failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "assets/data_pack.h"
#include "tests/music_test_module.h"
#include "tests/music_wav.h"
#include "tests/support/fixture.h"
#include "tests/support/run.h"

namespace {

constexpr size_t frame_samples = 735;  // stereo sample frames a display_present call
constexpr size_t music_offset = font_strip_size + spare_block_size;
constexpr int64_t fade_in_frames = 256;

std::vector<uint8_t> pack_with_music(const std::vector<uint8_t>& block) {
  std::vector<uint8_t> pack = fixture_pack();
  std::fill(pack.begin() + music_offset, pack.begin() + music_offset + music_module_size, 0);
  std::copy(block.begin(), block.end(), pack.begin() + music_offset);
  return pack;
}

struct SoundRun {
  std::string dir;
  RunResult result;
  std::string wav() const { return dir + "/sound.wav"; }
};

SoundRun run_capture(const std::string& program, const std::vector<std::string>& options,
                     const std::vector<uint8_t>& pack) {
  SoundRun run;
  run.dir = make_temp_dir();
  write_file(run.dir + "/data.qvx", pack);
  std::vector<std::string> args = {program, "--wav", run.wav()};
  args.insert(args.end(), options.begin(), options.end());
  run.result = run_program(args, run.dir);
  return run;
}

double rms(const std::vector<int16_t>& s, size_t first_frame, size_t frames) {
  double sum = 0;
  for (size_t i = 2 * first_frame; i < 2 * (first_frame + frames); ++i) sum += double(s[i]) * s[i];
  return std::sqrt(sum / (2.0 * frames));
}

std::string sox_sample_count(const std::string& path) {
  std::string command = "sox --i -s '" + path + "' 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "cannot run sox";
  char line[128] = {};
  std::string text = std::fgets(line, sizeof line, pipe) != nullptr ? line : "";
  pclose(pipe);
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

struct RunCase {
  const char* name;
  std::vector<std::string> options;
  int64_t calls;       // display_present calls, each one 735 sample frames of sound
  bool music_started;  // the fade-in ran to its end
  bool volume_fade;    // the exit sequence's still frames close the run
};

void PrintTo(const RunCase& c, std::ostream* out) { *out << c.name; }

class CaptureSound : public testing::TestWithParam<RunCase> {};

// Every sample of the run against a model: 256 silent frames, then the module
// as libopenmpt renders it from its beginning, the still frames at the volume
// set after the frame before (100, 100, 99, ..., 2).
TEST_P(CaptureSound, EverySampleAsTheModelHasIt) {
  const RunCase& c = GetParam();
  std::vector<uint8_t> module = music_test_module();
  SoundRun run = run_capture(QVX_CAPTURE, c.options, pack_with_music(module));
  ASSERT_EQ(run.result.status, 0) << run.result.errors;
  std::vector<int16_t> samples;
  std::string problem;
  ASSERT_TRUE(read_wav(run.wav(), samples, problem)) << problem;
  ASSERT_EQ(samples.size(), 2 * frame_samples * c.calls);
  EXPECT_EQ(sox_sample_count(run.wav()), std::to_string(frame_samples * c.calls));

  std::vector<int16_t> model(samples.size(), 0);
  if (c.music_started) {
    size_t playing = c.calls - fade_in_frames;
    std::vector<int16_t> music = render_module(module, frame_samples * playing, frame_samples);
    ASSERT_EQ(music.size(), 2 * frame_samples * playing);
    std::copy(music.begin(), music.end(), model.begin() + 2 * frame_samples * fade_in_frames);
  }
  if (c.volume_fade) {
    for (int64_t i = 1; i < 100; ++i) {
      int32_t volume = static_cast<int32_t>(101 - i);
      size_t first = 2 * frame_samples * static_cast<size_t>(c.calls - 100 + i);
      for (size_t k = first; k < first + 2 * frame_samples; ++k)
        model[k] = static_cast<int16_t>(model[k] * volume / 100);
    }
  }
  size_t mismatches = 0;
  size_t first_mismatch = 0;
  for (size_t k = 0; k < samples.size(); ++k)
    if (samples[k] != model[k] && mismatches++ == 0) first_mismatch = k;
  EXPECT_EQ(mismatches, 0u) << "first at stereo sample frame " << first_mismatch / 2 << " (call "
                            << first_mismatch / 2 / frame_samples + 1 << ")";

  EXPECT_EQ(rms(samples, 0, frame_samples * std::min<int64_t>(c.calls, fade_in_frames)), 0.0);
  if (c.music_started) {
    EXPECT_GT(rms(samples, frame_samples * fade_in_frames, frame_samples), 100.0);
  }
  if (c.volume_fade && c.music_started) {
    // The last ten still frames play at volumes 11 down to 2.
    double first_still = rms(samples, frame_samples * (c.calls - 100), frame_samples * 10);
    double last_still = rms(samples, frame_samples * (c.calls - 10), frame_samples * 10);
    EXPECT_GT(first_still, 100.0);
    EXPECT_LE(last_still, first_still / 8);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Runs, CaptureSound,
    testing::Values(
        // The Escape call itself shows no frame; the exit sequence shows 300.
        RunCase{"EscapeInTheMainLoop", {"--escape-at", "400"}, 400 + 300, true, true},
        RunCase{"EscapeInTheFadeIn", {"--escape-at", "100"}, 100 + 300, false, true},
        RunCase{"CloseInTheOpening", {"--close-at", "280", "--last", "1000"}, 280, true, false},
        RunCase{"EndAfterTheFadeIn", {"--last", "256"}, 256, false, false}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

std::vector<uint8_t> garbage_block() {
  std::mt19937 random(20240611);
  std::vector<uint8_t> block(music_module_size);
  for (uint8_t& b : block) b = static_cast<uint8_t>(random());
  return block;
}

std::vector<uint8_t> truncated_module() {
  // The module ends inside its header, the rest of its block zeros.
  std::vector<uint8_t> module = music_test_module();
  module.resize(1000);
  return module;
}

struct BadMusic {
  const char* name;
  std::vector<uint8_t> pack;
};

void PrintTo(const BadMusic& c, std::ostream* out) { *out << c.name; }

class UnplayableMusic : public testing::TestWithParam<BadMusic> {};

TEST_P(UnplayableMusic, EndsWithTheMessageBeforeAnyFrame) {
  SoundRun run = run_capture(QVX_CAPTURE, {"--frames", "1", "--last", "1"}, GetParam().pack);
  EXPECT_EQ(run.result.status, 1);
  EXPECT_EQ(run.result.errors, "Can't play the file\n");
  EXPECT_FALSE(file_exists(run.dir + "/frame-000001.png"));
  EXPECT_FALSE(file_exists(run.wav()));
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, UnplayableMusic,
    testing::Values(BadMusic{"Garbage", pack_with_music(garbage_block())},
                    BadMusic{"Zeros", pack_with_music({})},
                    BadMusic{"TruncatedModule", pack_with_music(truncated_module())}),
    [](const testing::TestParamInfo<BadMusic>& info) { return std::string(info.param.name); });

// A build that expects another major version of libopenmpt: intro_main
// returns 1 before the display opens, with nothing said.
TEST(MusicVersion, AnotherLibraryVersionEndsWithStatusOneAndNoMessage) {
  SoundRun run = run_capture(QVX_CAPTURE_OTHER_VERSION, {"--frames", "1", "--last", "1"},
                             pack_with_music(music_test_module()));
  EXPECT_EQ(run.result.status, 1);
  EXPECT_EQ(run.result.errors, "");
  EXPECT_FALSE(file_exists(run.dir + "/frame-000001.png"));
  EXPECT_FALSE(file_exists(run.wav()));
}

}  // namespace
