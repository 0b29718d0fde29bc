// The video's picture: whole-factor nearest-neighbour upscaling, no FFmpeg.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "assets/images.h"
#include "capture/capture_options.h"
#include "capture/capture_video.h"
#include "picture/nearest_scale.h"

// Returns the index of the matching ending (0, 1 or 2), or -1 when none fits. Only the path's
// letters are lowered, so "A.MKV" gives 1.
int32_t video_kind(const std::string& path) {
  const char* endings[] = {".mp4", ".mkv", ".webm"};
  for (int32_t kind = 0; kind < 3; ++kind) {
    size_t n = std::strlen(endings[kind]);
    // A path that is nothing but the ending is refused too, and the subtraction below cannot wrap.
    if (path.size() <= n) continue;
    bool same = true;
    for (size_t i = 0; i < n; ++i)
      same = same && std::tolower(static_cast<unsigned char>(path[path.size() - n + i])) ==
                         endings[kind][i];
    if (same) return kind;
  }
  return -1;
}

// A size_width of 0 means no fixed size: the picture is then exactly the scaled frame. Otherwise
// `scale` is ignored.
VideoGeometry video_geometry(int32_t scale, int32_t size_width, int32_t size_height) {
  if (size_width == 0) {
    int32_t s = scale > 0 ? scale : 1;
    return {frame_width * s, frame_height * s, s, 0, 0};
  }
  // The largest whole factor that fits both ways; a size smaller than the frame would give 0.
  int32_t s = std::min({size_width / frame_width, size_height / frame_height, largest_scale});
  // Even offsets keep each block on whole 2 x 2 chroma cells in yuv420p.
  int32_t x = (size_width - frame_width * s) / 2 & ~1;
  // Halved first, then the low bit is cleared: 30 spare rows give 15, then 14.
  int32_t y = (size_height - frame_height * s) / 2 & ~1;
  return {size_width, size_height, s, x, y};
}

void upscale_frame(const uint32_t* frame, const VideoGeometry& g, uint32_t* picture,
                   int32_t stride) {
  upscale_whole(frame, frame_width, frame_height, g.scale,
                picture + static_cast<ptrdiff_t>(g.y) * stride + g.x, stride);
}

void upscale_frame_rows(const uint32_t* frame, const VideoGeometry& g, uint32_t* picture,
                        int32_t stride, int32_t first, int32_t count) {
  // `first` counts frame rows, so the target moves down `first * g.scale` picture rows: row 10 at
  // scale 3 lands 30 rows below g.y.
  upscale_whole(frame + static_cast<ptrdiff_t>(first) * frame_width, frame_width, count, g.scale,
                picture + static_cast<ptrdiff_t>(g.y + first * g.scale) * stride + g.x, stride);
}
