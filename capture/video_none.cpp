// The capture program built without FFmpeg's libraries: --video is refused.
#include "capture/capture_video.h"

bool video_open(const std::string&, const std::string&, const VideoGeometry&, std::string& error) {
  error = "this intro-capture was built without video; --frames and --wav work";
  return false;
}

bool video_add(const uint32_t*, const int16_t*) { return false; }

bool video_finish() { return false; }
