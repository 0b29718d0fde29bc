// Checks a screenshot of the windowed program: the client area at X, Y, of
// W x H pixels, must show the reference picture (640 x 480) stretched to
// fill it, nearest pixel. Only the part of the client area on the screen is
// looked at.
//   windowed-check REFERENCE.png SCREEN.png X Y W H DEPTH [MODE [LARGEST MEAN]]
// A stretch may round a pixel that falls exactly between two source pixels
// either way, so every screen pixel may come from the source pixel its
// centre falls on or from a neighbour; at least 95% must hit the centre one
// (all of them when nothing is stretched). DEPTH 16 or 15 compares only the
// bits such a screen keeps. With a scaling MODE every pixel is exact: sharp,
// each the area-weighted mean of the reference pixels it covers, rounded
// halves up; nearest, the source pixel under its centre; integer, that at
// the largest whole factor that fits (at least 1), centred, black around.
// With LARGEST and MEAN (a graphics card's scaling) each channel may differ
// by up to LARGEST, and by MEAN on the average; the figures are printed.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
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

// Reference pixel s's part of [low, low + from) in units of 1 / to of a
// reference pixel.
int64_t overlap(int64_t s, int64_t low, int64_t from, int64_t to) {
  return std::max<int64_t>(0, std::min(low + from, (s + 1) * to) - std::max(low, s * to));
}

uint32_t sharp_pixel(const std::vector<uint32_t>& reference, int32_t rw, int32_t rh, int32_t x,
                     int32_t y, int32_t w, int32_t h) {
  const int64_t low_x = int64_t{x} * rw, low_y = int64_t{y} * rh;
  uint64_t sums[3] = {0, 0, 0};
  for (int64_t t = low_y / h; t < rh && t * h < low_y + rh; ++t)
    for (int64_t s = low_x / w; s < rw && s * w < low_x + rw; ++s) {
      const uint64_t weight = static_cast<uint64_t>(overlap(s, low_x, rw, w) * overlap(t, low_y, rh, h));
      const uint32_t p = reference[static_cast<size_t>(t * rw + s)];
      for (int c = 0; c < 3; ++c) sums[c] += weight * ((p >> (16 - 8 * c)) & 0xFF);
    }
  const uint64_t whole = static_cast<uint64_t>(rw) * static_cast<uint64_t>(rh);
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c)
    out |= static_cast<uint32_t>((2 * sums[c] + whole) / (2 * whole)) << (16 - 8 * c);
  return out;
}

// The exact check of a scaling mode over the client area.
int check_mode(const std::vector<uint32_t>& reference, int32_t rw, int32_t rh,
               const std::vector<uint32_t>& screen, int32_t sw, int32_t sh, int32_t x0, int32_t y0,
               int32_t w, int32_t h, uint32_t mask, const std::string& mode, int largest,
               double mean) {
  int32_t left = 0, top = 0, pw = w, ph = h;
  if (mode == "integer") {
    const int32_t factor = std::max(1, std::min(w / rw, h / rh));
    pw = factor * rw;
    ph = factor * rh;
    left = (w - pw) / 2;
    top = (h - ph) / 2;
  }
  int64_t looked = 0, wrong = 0;
  int most = 0;        // the largest channel difference
  int64_t summed = 0;  // all channel differences
  for (int32_t y = 0; y < h; ++y) {
    if (y0 + y < 0 || y0 + y >= sh) continue;
    for (int32_t x = 0; x < w; ++x) {
      if (x0 + x < 0 || x0 + x >= sw) continue;
      ++looked;
      const int32_t px = x - left, py = y - top;
      uint32_t want = 0;
      if (px >= 0 && py >= 0 && px < pw && py < ph)
        want = mode == "sharp" ? sharp_pixel(reference, rw, rh, px, py, pw, ph)
                               : reference[static_cast<size_t>(source_of(py, rh, ph)) * rw +
                                           source_of(px, rw, pw)];
      const uint32_t got = screen[static_cast<size_t>(y0 + y) * sw + (x0 + x)] & mask;
      for (int shift = 0; shift < 24 && largest >= 0; shift += 8) {
        const int d = std::abs(static_cast<int>((got >> shift) & 0xFF) -
                               static_cast<int>((want & mask) >> shift & 0xFF));
        most = std::max(most, d);
        summed += d;
      }
      if (largest < 0 && got != (want & mask) && wrong++ < 5)
        std::fprintf(stderr, "client pixel %d,%d is %06x, %06x expected\n", x, y, got,
                     want & mask);
    }
  }
  if (largest >= 0) {
    const double average = looked == 0 ? 0 : static_cast<double>(summed) / (3.0 * looked);
    std::printf("%lld client pixels on the screen, largest channel difference %d, mean %.4f (%s;"
                " at most %d, %.4f)\n",
                static_cast<long long>(looked), most, average, mode.c_str(), largest, mean);
    return looked != 0 && most <= largest && average <= mean ? 0 : 1;
  }
  std::printf("%lld client pixels on the screen, %lld wrong (%s)\n", static_cast<long long>(looked),
              static_cast<long long>(wrong), mode.c_str());
  return looked != 0 && wrong == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 8 && argc != 9 && argc != 11) {
    std::fprintf(stderr,
                 "usage: windowed-check REFERENCE.png SCREEN.png X Y W H DEPTH [MODE [LARGEST MEAN]]\n");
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
  if (argc >= 9)
    return check_mode(reference, rw, rh, screen, sw, sh, x0, y0, w, h, mask, argv[8],
                      argc == 11 ? std::atoi(argv[9]) : -1, argc == 11 ? std::atof(argv[10]) : 0);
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
