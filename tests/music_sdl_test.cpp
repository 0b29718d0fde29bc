// The music control on SDL's output, played for real: the disk driver
// writes what the device would have played, as raw 16-bit stereo.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/data_pack.h"
#include "music/music.h"
#include "tests/music_test_module.h"
#include "tests/music_wav.h"
#include "tests/support/run.h"

namespace {

constexpr size_t bytes_a_second = 44100 * 4;

void load_music_block(const std::vector<uint8_t>& block) {
  if (MusicModule == nullptr) allocate_blocks();
  std::memset(MusicModule, 0, music_module_size);
  if (!block.empty())
    std::memcpy(MusicModule, block.data(), std::min<size_t>(block.size(), music_module_size));
}

void use_disk_output(const std::string& path) {
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
}

size_t file_size(const std::string& path) { return read_bytes(path).size(); }

// Waits (at most ten seconds) until the device has written `bytes`.
void wait_for_output(const std::string& path, size_t bytes) {
  for (int i = 0; i < 1000 && file_size(path) < bytes; ++i) SDL_Delay(10);
  ASSERT_GE(file_size(path), bytes);
}

std::vector<int16_t> as_samples(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
  std::vector<int16_t> samples((to - from) / 2);
  std::memcpy(samples.data(), bytes.data() + from, samples.size() * 2);
  return samples;
}

bool all_zero(const std::vector<uint8_t>& bytes, size_t from, size_t to) {
  return std::all_of(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to),
                     [](uint8_t b) { return b == 0; });
}

// Silent while only the output runs; after music_play, the module from its
// beginning exactly as libopenmpt renders it; silent again at volume 0; and
// a release that leaves the device quiet.
TEST(MusicOutput, SilentUntilPlayThenTheModuleThenMutedAndReleased) {
  std::string path = make_temp_dir() + "/output.raw";
  use_disk_output(path);
  std::vector<uint8_t> module = music_test_module();
  load_music_block(module);

  music_free();  // nothing started yet: harmless
  ASSERT_EQ(music_open(), MusicOpen::ready);
  music_start_output();
  wait_for_output(path, bytes_a_second / 4);
  std::vector<uint8_t> before_play = read_bytes(path);
  EXPECT_TRUE(all_zero(before_play, 0, before_play.size()));

  music_play();
  wait_for_output(path, before_play.size() + bytes_a_second / 2);
  // All that the file holds before the change was rendered at full volume.
  // What was rendered before it and is not in the file yet, a buffer on its
  // way and what the file's stream buffer holds, is far less than 0.1 s.
  size_t loud_until = file_size(path);
  music_set_volume(0);
  size_t muted_from = loud_until + bytes_a_second / 10;
  wait_for_output(path, muted_from + bytes_a_second / 4);
  music_free();
  music_free();  // a second release does nothing
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);

  std::vector<uint8_t> output = read_bytes(path);
  ASSERT_EQ(output.size() % 4, 0u);
  size_t start = before_play.size();
  while (start < output.size() && output[start] == 0) ++start;
  start -= start % 4;
  ASSERT_LT(start, loud_until) << "no sound after music_play";
  std::vector<int16_t> model = render_module(module, 44100, 4096);
  size_t model_start = 0;
  while (model[model_start] == 0) ++model_start;
  model_start -= model_start % 2;
  size_t compared = std::min<size_t>(loud_until - start, bytes_a_second / 4) / 2;
  std::vector<int16_t> played = as_samples(output, start, start + 2 * compared);
  std::vector<int16_t> expected(model.begin() + static_cast<long>(model_start),
                                model.begin() + static_cast<long>(model_start + compared));
  size_t mismatches = 0;
  for (size_t i = 0; i < compared; ++i) mismatches += played[i] != expected[i];
  EXPECT_EQ(mismatches, 0u) << "of " << compared << " samples";
  EXPECT_TRUE(all_zero(output, muted_from, output.size()));
}

// Released while the module plays at full volume: the last sound the device
// gets falls to silence instead of stopping dead.
TEST(MusicOutput, ReleaseWhilePlayingEndsInSilence) {
  std::string path = make_temp_dir() + "/output.raw";
  use_disk_output(path);
  load_music_block(music_test_module());
  ASSERT_EQ(music_open(), MusicOpen::ready);
  music_start_output();
  music_play();
  wait_for_output(path, bytes_a_second / 2);
  music_free();
  std::vector<uint8_t> output = read_bytes(path);
  ASSERT_GE(output.size(), 4096u);
  EXPECT_FALSE(all_zero(output, 0, output.size()));
  // The closing ramp is 441 sample frames; no step in it is larger than the
  // music's own level divided by the ramp.
  std::vector<int16_t> tail = as_samples(output, output.size() - 4096, output.size());
  EXPECT_EQ(tail.back(), 0);
  size_t last_sound = output.size();
  while (last_sound > 0 && output[last_sound - 1] == 0) --last_sound;
  std::vector<int16_t> ending =
      as_samples(output, (last_sound - std::min<size_t>(last_sound, 64)) & ~size_t{3},
                 last_sound & ~size_t{3});
  for (int16_t s : ending) EXPECT_LT(std::abs(s), 600) << "the sound stops dead";
}

// The failures come back to the driver, which reports them and ends the
// program (the programs' own tests see the messages and statuses).
TEST(MusicOutput, NoDeviceIsFoundBeforeAnythingPlays) {
  setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  load_music_block(music_test_module());
  EXPECT_EQ(music_open(), MusicOpen::no_device);
  music_free();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

// The device is open when the block turns out unplayable: the release that
// comes with the program's end must close it.
TEST(MusicOutput, UnplayableBlockIsFoundWithTheDeviceOpen) {
  use_disk_output(make_temp_dir() + "/output.raw");
  load_music_block({});
  EXPECT_EQ(music_open(), MusicOpen::unplayable);
  EXPECT_NE(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  music_free();
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
}

}  // namespace
