// A build of the SDL audio layer that expects another major version of SDL:
// music_open refuses before anything starts and says nothing.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "assets/data_pack.h"
#include "music/music.h"
#include "tests/music_test_module.h"

TEST(MusicVersion, AnotherSdlMajorIsRefusedBeforeTheDeviceStarts) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  allocate_blocks();
  std::vector<uint8_t> module = music_test_module();
  std::memcpy(MusicModule, module.data(), module.size());
  testing::internal::CaptureStderr();
  EXPECT_EQ(music_open(), MusicOpen::other_version);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
  music_free();
}
