// The real-window tests' helper: writes a small data file whose pictures are
// easy to recognise, and compares screenshots with what the screen must show.
//   window-tool data FILE              writes the data file
//   window-tool closing PNG DEPTH [MODE]
//                                      the screen shows exactly the closing picture
//                                      (at depths 16 and 15, as 5-6-5 and
//                                      5-5-5 reduction leave it), scaled up in
//                                      MODE (sharp, the default; integer;
//                                      nearest) and centred on larger screens
//   window-tool closing PNG DEPTH MODE LARGEST MEAN
//                                      the same within a tolerance (a graphics
//                                      card's scaling): prints the largest and
//                                      the mean channel difference from it;
//                                      fails when either is above the bound
//   window-tool rows PNG title|closing prints how many rows of a 640 x 480 screen
//                                      are exactly that picture's rows
//   window-tool box PNG RRGGBB         prints "X Y W H", the box around every
//                                      pixel of another colour (windows on a
//                                      plain background); status 1 when none
//   window-tool corner PNG             prints "X Y", where the closing picture's
//                                      top-left pixel shows, scaled or not;
//                                      status 1 when it does not
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "assets/data_pack.h"
#include "capture/png_io.h"

namespace {

constexpr int32_t width = 640;
constexpr int32_t height = 480;

// Colours in Frame layout. Every channel runs through all 256 values, so
// both the top and the low bits show on screen.
uint32_t closing_pixel(int32_t x, int32_t y) {
  uint32_t red = static_cast<uint32_t>(x) & 0xFF;
  uint32_t green = static_cast<uint32_t>(y + 37) & 0xFF;
  uint32_t blue = static_cast<uint32_t>(3 * x + 5 * y) & 0xFF;
  return (red << 16) | (green << 8) | blue;
}

uint32_t title_pixel(int32_t x, int32_t y) {
  uint32_t red = 0xFF - (static_cast<uint32_t>(y) & 0xFF);
  uint32_t green = static_cast<uint32_t>(x * 2 + 11) & 0xFF;
  uint32_t blue = 0xC0 | (static_cast<uint32_t>(x + y) & 0x3F);
  return (red << 16) | (green << 8) | blue;
}

void put16(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
  bytes[at] = static_cast<uint8_t>(value);
  bytes[at + 1] = static_cast<uint8_t>(value >> 8);
}

// Uncompressed 24-bit TGA, bottom row stored first, TGA 2.0 footer at the end.
std::vector<uint8_t> true_colour_block(uint32_t (*pixel)(int32_t, int32_t)) {
  std::vector<uint8_t> block(closing_picture_size, 0);
  block[2] = 2;
  put16(block, 12, width);
  put16(block, 14, height);
  block[16] = 24;
  for (int32_t s = 0; s < height; ++s)
    for (int32_t x = 0; x < width; ++x) {
      uint32_t p = pixel(x, height - 1 - s);
      uint8_t* out = &block[18 + 3 * (static_cast<size_t>(width) * s + x)];
      out[0] = static_cast<uint8_t>(p);
      out[1] = static_cast<uint8_t>(p >> 8);
      out[2] = static_cast<uint8_t>(p >> 16);
    }
  std::memcpy(&block[block.size() - 18], "TRUEVISION-XFILE.", 18);
  return block;
}

// 8-bit colour-mapped TGA: 256 palette entries (blue, green, red), indices
// bottom row first.
std::vector<uint8_t> indexed_block(int32_t w, int32_t h, uint32_t size, uint32_t (*colour)(int),
                                   uint8_t (*index)(int32_t, int32_t)) {
  std::vector<uint8_t> block(size, 0);
  block[1] = 1;
  block[2] = 1;
  put16(block, 5, 256);
  block[7] = 24;
  put16(block, 12, static_cast<uint32_t>(w));
  put16(block, 14, static_cast<uint32_t>(h));
  block[16] = 8;
  for (int i = 0; i < 256; ++i) {
    uint32_t c = colour(i);
    block[18 + 3 * i] = static_cast<uint8_t>(c);
    block[19 + 3 * i] = static_cast<uint8_t>(c >> 8);
    block[20 + 3 * i] = static_cast<uint8_t>(c >> 16);
  }
  for (int32_t s = 0; s < h; ++s)
    for (int32_t x = 0; x < w; ++x)
      block[786 + static_cast<size_t>(w) * s + x] = index(x, h - 1 - s);
  return block;
}

// A four-channel tracker module: one looped square-wave sample, one pattern
// with a note every 8 rows.
std::vector<uint8_t> music_module() {
  std::vector<uint8_t> mod(1084, 0);
  std::memcpy(mod.data(), "window test", 11);
  const uint32_t sample_words = 16;
  uint8_t* sample = &mod[20];
  std::memcpy(sample, "square", 6);
  sample[23] = sample_words;  // length in words, big-endian
  sample[25] = 40;            // volume
  sample[29] = sample_words;  // loop over the whole sample
  mod[950] = 1;               // song length
  mod[951] = 127;
  std::memcpy(&mod[1080], "M.K.", 4);
  std::vector<uint8_t> pattern(64 * 4 * 4, 0);
  for (int row = 0; row < 64; row += 8) {
    uint32_t period = row % 16 == 0 ? 428 : 339;
    uint8_t* cell = &pattern[static_cast<size_t>(row) * 16];
    cell[0] = static_cast<uint8_t>(period >> 8);
    cell[1] = static_cast<uint8_t>(period);
    cell[2] = 0x10;  // sample 1
  }
  mod.insert(mod.end(), pattern.begin(), pattern.end());
  for (uint32_t i = 0; i < 2 * sample_words; ++i) mod.push_back(i < sample_words ? 0x30 : 0xD0);
  return mod;
}

uint32_t background_colour(int i) { return i == 1 ? 0x00204060 : 0x00102030; }
uint8_t background_index(int32_t, int32_t) { return 1; }
uint32_t texture_colour(int i) { return static_cast<uint32_t>(i) * 0x010101; }
uint8_t texture_index(int32_t x, int32_t y) { return static_cast<uint8_t>(x ^ y); }

int write_data(const char* path) {
  std::vector<uint8_t> pack;
  auto append = [&pack](std::vector<uint8_t> block, uint32_t size) {
    block.resize(size, 0);
    pack.insert(pack.end(), block.begin(), block.end());
  };
  append({}, font_strip_size);
  append({}, spare_block_size);
  append(music_module(), music_module_size);
  append(indexed_block(width, height, background_image_size, background_colour, background_index),
         background_image_size);
  append(true_colour_block(closing_pixel), closing_picture_size);
  append(true_colour_block(title_pixel), title_picture_size);
  append(indexed_block(256, 256, texture_image_size, texture_colour, texture_index),
         texture_image_size);
  std::FILE* file = std::fopen(path, "wb");
  if (file == nullptr || std::fwrite(pack.data(), 1, pack.size(), file) != pack.size()) {
    std::fprintf(stderr, "window-tool: cannot write %s\n", path);
    return 2;
  }
  std::fclose(file);
  return 0;
}

bool read_screen(const char* path, std::vector<uint32_t>& pixels, int32_t& w, int32_t& h) {
  if (!read_png(path, pixels, w, h)) {
    std::fprintf(stderr, "window-tool: cannot read %s\n", path);
    return false;
  }
  return true;
}

// What a screen of the given depth keeps of a colour: all of it at 24 bits,
// the top 5, 6 and 5 bits at 16, the top 5 of each at 15.
uint32_t kept(uint32_t p, int depth) {
  if (depth == 16) return p & 0xF8FCF8;
  if (depth == 15) return p & 0xF8F8F8;
  return p & 0xFFFFFF;
}

// Frame pixel s's part of [low, low + from) in units of 1 / to of a frame
// pixel (the screen pixel's span when `from` frame pixels cover `to`).
int64_t overlap(int64_t s, int64_t low, int64_t from, int64_t to) {
  return std::max<int64_t>(0, std::min(low + from, (s + 1) * to) - std::max(low, s * to));
}

// Sharp: the mean of the closing picture over the frame area the screen
// pixel covers, each frame pixel weighted by its share, rounded halves up.
uint32_t sharp_pixel(int32_t x, int32_t y, int32_t place_w, int32_t place_h) {
  const int64_t low_x = int64_t{x} * width, low_y = int64_t{y} * height;
  uint64_t sums[3] = {0, 0, 0};
  for (int64_t t = low_y / place_h; t < height && t * place_h < low_y + height; ++t)
    for (int64_t s = low_x / place_w; s < width && s * place_w < low_x + width; ++s) {
      const uint64_t weight = static_cast<uint64_t>(overlap(s, low_x, width, place_w) *
                                                    overlap(t, low_y, height, place_h));
      const uint32_t p = closing_pixel(static_cast<int32_t>(s), static_cast<int32_t>(t));
      for (int c = 0; c < 3; ++c) sums[c] += weight * ((p >> (16 - 8 * c)) & 0xFF);
    }
  const uint64_t whole = uint64_t{width} * height;
  uint32_t out = 0;
  for (int c = 0; c < 3; ++c)
    out |= static_cast<uint32_t>((2 * sums[c] + whole) / (2 * whole)) << (16 - 8 * c);
  return out;
}

// The picture fills the screen at 640 x 480; on a larger screen it is scaled
// up as far as it fits with 4:3 kept (in integer mode by the largest whole
// factor that fits), centred, black around it. Nearest: each screen pixel
// shows the frame pixel under its centre; sharp: the area-weighted mean.
// With a tolerance (largest >= 0) each channel may differ by up to `largest`,
// and by `mean` on the average over the picture's channels.
int check_closing(const char* path, int depth, const std::string& mode, int largest = -1,
                  double mean = 0) {
  std::vector<uint32_t> screen;
  int32_t w = 0, h = 0;
  if (!read_screen(path, screen, w, h)) return 2;
  int32_t place_w = w, place_h = h;
  if (static_cast<int64_t>(w) * height <= static_cast<int64_t>(h) * width)
    place_h = static_cast<int32_t>(static_cast<int64_t>(w) * height / width);
  else
    place_w = static_cast<int32_t>(static_cast<int64_t>(h) * width / height);
  if (mode == "integer") {
    const int32_t factor = std::max(1, std::min(w / width, h / height));
    place_w = factor * width;
    place_h = factor * height;
  }
  const bool sharp = mode == "sharp";
  const int32_t left = (w - place_w) / 2, top = (h - place_h) / 2;
  int64_t wrong = 0;
  int most = 0;        // the largest channel difference
  int64_t summed = 0;  // all channel differences
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      bool inside = x >= left && x < left + place_w && y >= top && y < top + place_h;
      uint32_t want = 0;
      if (inside) {
        // The frame pixel under the screen pixel's centre.
        const int64_t sx = (2 * int64_t{x - left} + 1) * width / (2 * int64_t{place_w});
        const int64_t sy = (2 * int64_t{y - top} + 1) * height / (2 * int64_t{place_h});
        want = sharp ? sharp_pixel(x - left, y - top, place_w, place_h)
                     : closing_pixel(static_cast<int32_t>(sx), static_cast<int32_t>(sy));
        want = kept(want, depth);
      }
      uint32_t got = kept(screen[static_cast<size_t>(y) * w + x], depth);
      if (largest >= 0) {
        for (int shift = 0; shift < 24; shift += 8) {
          const int d = std::abs(static_cast<int>((got >> shift) & 0xFF) -
                                 static_cast<int>((want >> shift) & 0xFF));
          most = std::max(most, d);
          summed += d;
        }
        continue;
      }
      if (got != want && wrong++ < 5)
        std::fprintf(stderr, "screen pixel %d,%d is %06x, %06x expected\n", x, y, got, want);
    }
  if (largest >= 0) {
    // The mean over the picture's place: the black around it counts its
    // differences (none where it is black) but not its size.
    const double average = static_cast<double>(summed) / (3.0 * place_w * place_h);
    std::printf("largest channel difference %d, mean %.4f\n", most, average);
    if (most <= largest && average <= mean) return 0;
    std::fprintf(stderr, "the closing picture differs by up to %d (mean %.4f); at most %d (%.4f)\n",
                 most, average, largest, mean);
    return 1;
  }
  if (wrong != 0) {
    std::fprintf(stderr, "%lld pixels differ from the closing picture\n",
                 static_cast<long long>(wrong));
    return 1;
  }
  return 0;
}

int picture_rows(const char* path, uint32_t (*pixel)(int32_t, int32_t)) {
  std::vector<uint32_t> screen;
  int32_t w = 0, h = 0;
  if (!read_screen(path, screen, w, h)) return 2;
  if (w != width || h != height) {
    std::fprintf(stderr, "window-tool: %s is %dx%d, not 640x480\n", path, w, h);
    return 2;
  }
  int rows = 0;
  for (int32_t y = 0; y < height; ++y) {
    bool same = true;
    for (int32_t x = 0; x < width && same; ++x)
      same = (screen[static_cast<size_t>(y) * width + x] & 0xFFFFFF) == pixel(x, y);
    rows += same ? 1 : 0;
  }
  std::printf("%d\n", rows);
  return 0;
}

// The box around the pixels whose colour is not `background`.
int other_colour_box(const char* path, const char* background) {
  std::vector<uint32_t> screen;
  int32_t w = 0, h = 0;
  if (!read_screen(path, screen, w, h)) return 2;
  const uint32_t plain = static_cast<uint32_t>(std::strtoul(background, nullptr, 16));
  int32_t left = w, top = h, right = -1, bottom = -1;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      if ((screen[static_cast<size_t>(y) * w + x] & 0xFFFFFF) == plain) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  if (right < 0) return 1;
  std::printf("%d %d %d %d\n", left, top, right - left + 1, bottom - top + 1);
  return 0;
}

// The closing picture's top-left colour shows in it only every 256 pixels
// right and down from the corner: where the corner is on the screen, the
// leftmost and the topmost pixel of that colour give it, at any scale.
int closing_corner(const char* path) {
  std::vector<uint32_t> screen;
  int32_t w = 0, h = 0;
  if (!read_screen(path, screen, w, h)) return 2;
  const uint32_t corner = closing_pixel(0, 0);
  int32_t left = w, top = h;
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x)
      if ((screen[static_cast<size_t>(y) * w + x] & 0xFFFFFF) == corner) {
        left = std::min(left, x);
        top = std::min(top, y);
      }
  if (top == h) return 1;
  std::printf("%d %d\n", left, top);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string command = argc > 1 ? argv[1] : "";
  if (command == "data" && argc == 3) return write_data(argv[2]);
  if (command == "closing" && (argc == 4 || argc == 5))
    return check_closing(argv[2], std::atoi(argv[3]), argc == 5 ? argv[4] : "sharp");
  if (command == "closing" && argc == 7)
    return check_closing(argv[2], std::atoi(argv[3]), argv[4], std::atoi(argv[5]),
                         std::atof(argv[6]));
  if (command == "rows" && argc == 4 && std::strcmp(argv[3], "title") == 0)
    return picture_rows(argv[2], title_pixel);
  if (command == "rows" && argc == 4 && std::strcmp(argv[3], "closing") == 0)
    return picture_rows(argv[2], closing_pixel);
  if (command == "box" && argc == 4) return other_colour_box(argv[2], argv[3]);
  if (command == "corner" && argc == 3) return closing_corner(argv[2]);
  std::fprintf(stderr,
               "usage: window-tool data FILE | closing PNG DEPTH [MODE [LARGEST MEAN]]"
               " | rows PNG title|closing"
               " | box PNG RRGGBB | corner PNG\n");
  return 2;
}
