// The audio layer in the browser. The page's AudioWorklet plays what the
// main thread hands it: the presenter tops it up once a frame to a short
// look-ahead, rendered by the same player the native layers use.
#include "web/web_audio.h"

#include "music/audio_layer.h"
#include "music/module_player.h"
#include "web/page_bridge.h"

namespace {

constexpr int32_t block_frames = 256;                      // rendered per step
constexpr int32_t frame_sample_frames = output_rate / 60;  // 735 for each shown frame
// After the closing ramp: enough silence that the output ends on zero.
constexpr int32_t tail_frames = 1024;

int16_t block[2 * (frame_sample_frames > block_frames ? frame_sample_frames : block_frames)];
// The top-up, handed over in one piece and only once there is room for about
// two frames' sound: each hand-over is a message to the audio thread, which
// costs the page's main thread more than the samples do.
constexpr int32_t feed_frames = 8192;
constexpr int32_t feed_least = 1536;
int16_t feed[2 * feed_frames];

}  // namespace

void web_audio_feed() {
  int32_t room = page_audio_room();
  if (room < feed_least) return;
  if (room > feed_frames) room = feed_frames;
  int32_t filled = 0;
  for (; filled + block_frames <= room; filled += block_frames)
    player_render(feed + 2 * filled, block_frames);
  if (filled > 0) page_audio_push(feed, filled);
}

void web_audio_capture_frame() {
  player_render(block, frame_sample_frames);
  page_keep_samples(block, frame_sample_frames);
}

// The layer's other calls: music/audio_rendered.cpp.

void audio_release() {
  // The ramp down to silence and a little silence after it go out before
  // the player is gone, so the sound ends without a click.
  if (page_test_mode() == 0 && page_audio_available() != 0) {
    player_fade_out();
    for (int32_t sent = 0; sent < tail_frames; sent += block_frames) {
      player_render(block, block_frames);
      page_audio_push(block, block_frames);
    }
  }
  player_free();
}
