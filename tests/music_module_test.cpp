// The intro's music as the player will meet it: read by libopenmpt from the
// MusicModule block (the module followed by zeros), played on in a loop.
#include "data/music_module.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

constexpr size_t block_size = 38120;
constexpr int rate = 44100;

// The module padded with zeros to the block's size, as it lies in data.qvx.
std::vector<uint8_t> music_block() {
  std::vector<uint8_t> module = make_music_module();
  std::vector<uint8_t> block(block_size, 0);
  std::copy(module.begin(), module.begin() + std::min(module.size(), block_size), block.begin());
  return block;
}

openmpt_module* load(const std::vector<uint8_t>& block) {
  return openmpt_module_create_from_memory2(block.data(), block.size(), nullptr, nullptr, nullptr,
                                            nullptr, nullptr, nullptr, nullptr);
}

TEST(MusicModule, FitsItsBlockAndLoadsFromIt) {
  std::vector<uint8_t> module = make_music_module();
  EXPECT_GT(module.size(), 1084u);
  EXPECT_LE(module.size(), block_size);
  openmpt_module* mod = load(music_block());
  ASSERT_NE(mod, nullptr);
  EXPECT_GE(openmpt_module_get_duration_seconds(mod), 60.0);
  EXPECT_EQ(openmpt_module_get_num_channels(mod), 8);
  openmpt_module_destroy(mod);
}

TEST(MusicModule, SameBytesOnEveryCall) { EXPECT_EQ(make_music_module(), make_music_module()); }

// 75 seconds, past the end of the song and into its second time round: the
// output never clips (it stays below -1 dBFS), never falls silent for half a
// second, and every channel is heard.
TEST(MusicModule, LoopsWithoutGapsOrClipping) {
  openmpt_module* mod = load(music_block());
  ASSERT_NE(mod, nullptr);
  openmpt_module_set_repeat_count(mod, -1);
  const double song_seconds = openmpt_module_get_duration_seconds(mod);
  const int channels = openmpt_module_get_num_channels(mod);

  constexpr size_t window = rate / 20;  // 50 ms
  constexpr size_t total = rate * 75;
  std::vector<float> buffer(window * 2);
  std::vector<float> loudest_vu(static_cast<size_t>(channels), 0.0f);
  float peak = 0.0f;
  double quiet_seconds = 0.0, longest_quiet = 0.0, seconds = 0.0;
  for (size_t done = 0; done < total; done += window) {
    size_t got = openmpt_module_read_interleaved_float_stereo(mod, rate, window, buffer.data());
    ASSERT_EQ(got, window) << "playback stopped at " << seconds << " s";
    double energy = 0.0;
    for (float v : buffer) {
      peak = std::max(peak, std::fabs(v));
      energy += static_cast<double>(v) * v;
    }
    for (int ch = 0; ch < channels; ++ch)
      loudest_vu[ch] =
          std::max(loudest_vu[ch], openmpt_module_get_current_channel_vu_mono(mod, ch));
    seconds += static_cast<double>(window) / rate;
    double rms = std::sqrt(energy / static_cast<double>(buffer.size()));
    if (seconds > 1.0 && rms < 0.001) {  // -60 dBFS
      quiet_seconds += static_cast<double>(window) / rate;
      longest_quiet = std::max(longest_quiet, quiet_seconds);
    } else {
      quiet_seconds = 0.0;
    }
  }
  // The song went round: 75 s is back in its first order position.
  ASSERT_LT(song_seconds, 75.0 - 1.0);
  EXPECT_EQ(openmpt_module_get_current_order(mod), 0);
  EXPECT_LT(peak, 0.891f) << "peak above -1 dBFS";
  EXPECT_LT(longest_quiet, 0.5);
  for (int ch = 0; ch < channels; ++ch) EXPECT_GT(loudest_vu[ch], 0.02f) << "channel " << ch + 1;
  openmpt_module_destroy(mod);
}

}  // namespace
