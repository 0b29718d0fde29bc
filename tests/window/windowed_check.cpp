// Checks a screenshot of the windowed program: the client area at X, Y, of
// W x H pixels, must show the reference picture (640 x 480) stretched to
// fill it, nearest pixel. Only the part of the client area on the screen is
// looked at.
//   windowed-check REFERENCE.png SCREEN.png X Y W H DEPTH
// A stretch may round a pixel that falls exactly between two source pixels
// either way, so every screen pixel may come from the source pixel its
// centre falls on or from a neighbour; at least 95% must hit the centre one
// (all of them when nothing is stretched). DEPTH 16 or 15 compares only the
// bits such a screen keeps.
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "capture/png_io.h"

namespace {

uint32_t kept_mask(int depth) {
  if (depth == 16) return 0xF8FCF8;
  if (depth == 15) return 0xF8F8F8;
  return 0xFFFFFF;
}

// The source index whose pixel the centre of destination pixel d falls on.
int32_t source_of(int32_t d, int32_t source_size, int32_t destination_size) {
  return static_cast<int32_t>((2 * static_cast<int64_t>(d) + 1) * source_size /
                              (2 * static_cast<int64_t>(destination_size)));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8) {
    std::fprintf(stderr, "usage: windowed-check REFERENCE.png SCREEN.png X Y W H DEPTH\n");
    return 2;
  }
  std::vector<uint32_t> reference, screen;
  int32_t rw = 0, rh = 0, sw = 0, sh = 0;
  if (!read_png(argv[1], reference, rw, rh) || !read_png(argv[2], screen, sw, sh)) {
    std::fprintf(stderr, "windowed-check: cannot read the pictures\n");
    return 2;
  }
  const int32_t x0 = std::atoi(argv[3]), y0 = std::atoi(argv[4]);
  const int32_t w = std::atoi(argv[5]), h = std::atoi(argv[6]);
  const uint32_t mask = kept_mask(std::atoi(argv[7]));
  const bool unscaled = w == rw && h == rh;

  int64_t looked = 0, centre = 0, wrong = 0;
  for (int32_t y = 0; y < h; ++y) {
    if (y0 + y < 0 || y0 + y >= sh) continue;
    const int32_t sy = source_of(y, rh, h);
    for (int32_t x = 0; x < w; ++x) {
      if (x0 + x < 0 || x0 + x >= sw) continue;
      ++looked;
      const int32_t sx = source_of(x, rw, w);
      const uint32_t got = screen[static_cast<size_t>(y0 + y) * sw + (x0 + x)] & mask;
      if (got == (reference[static_cast<size_t>(sy) * rw + sx] & mask)) {
        ++centre;
        continue;
      }
      bool near = false;
      for (int32_t dy = -1; dy <= 1 && !near && !unscaled; ++dy)
        for (int32_t dx = -1; dx <= 1 && !near; ++dx) {
          const int32_t nx = sx + dx, ny = sy + dy;
          if (nx < 0 || ny < 0 || nx >= rw || ny >= rh) continue;
          near = got == (reference[static_cast<size_t>(ny) * rw + nx] & mask);
        }
      if (!near && wrong++ < 5)
        std::fprintf(stderr, "client pixel %d,%d is %06x; source pixel %d,%d is %06x\n", x, y, got,
                     sx, sy, reference[static_cast<size_t>(sy) * rw + sx] & mask);
    }
  }
  std::printf("%lld client pixels on the screen, %lld on their centre source pixel, %lld wrong\n",
              static_cast<long long>(looked), static_cast<long long>(centre),
              static_cast<long long>(wrong));
  if (looked == 0) return 1;
  if (wrong != 0) return 1;
  if (centre * 100 < looked * 95) return 1;
  return 0;
}
