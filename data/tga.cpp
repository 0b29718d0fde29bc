/*
 * Turns a painted picture into the bytes of a TGA, in true colour or through a colour map. For the
 * mapped kind, reduce_colours builds the map and the indices, and colour_mapped_tga lays them out;
 * truecolour_tga takes the picture directly. Both writers size a zero-filled buffer first and then
 * write at offsets into it, so a field left unwritten stays zero and the size must cover every
 * offset used.
 */
#include "data/tga.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "assets/data_format.h"

namespace {

struct Colour {
  uint32_t rgb;    // 0xRRGGBB
  uint32_t count;  // pixels of this colour
};

// c is 0 for red, 1 for green and 2 for blue: channel 1 of 0x1A2C8C is 0x2C, or 44.
int32_t channel(uint32_t rgb, int32_t c) {
  return static_cast<int32_t>((rgb >> (16 - 8 * c)) & 0xFF);
}

// The end is exclusive, and the boxes together cover the colour list without overlap. The other
// fields are out of date after a change of bounds until measure runs again.
struct Box {
  size_t begin, end;  // range of the colour list
  int32_t widest = 0;
  int32_t range = 0;
  double population = 0;
};

void measure(Box& box, const std::vector<Colour>& colours) {
  int32_t low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
  box.population = 0;
  for (size_t i = box.begin; i < box.end; ++i) {
    for (int32_t c = 0; c < 3; ++c) {
      low[c] = std::min(low[c], channel(colours[i].rgb, c));
      high[c] = std::max(high[c], channel(colours[i].rgb, c));
    }
    box.population += colours[i].count;
  }
  // Starting below zero lets red win in a box of one colour, whose spread is 0; ties go to the
  // earlier channel.
  box.range = -1;
  for (int32_t c = 0; c < 3; ++c) {
    if (high[c] - low[c] > box.range) {
      box.range = high[c] - low[c];
      box.widest = c;
    }
  }
}

void put_le16(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  out[at] = static_cast<uint8_t>(value & 0xFF);
  out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void put_le32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int32_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Footer: extension area offset, developer area offset, signature.
void put_footer(std::vector<uint8_t>& out, size_t at, uint32_t extension_offset) {
  put_le32(out, at, extension_offset);
  put_le32(out, at + 4, 0);
  std::memcpy(out.data() + at + 8, "TRUEVISION-XFILE.", 18);  // with its NUL
}

void put_header(std::vector<uint8_t>& out, bool mapped, int32_t width, int32_t height) {
  out[1] = mapped ? 1 : 0;  // colour map type
  out[2] = mapped ? 1 : 2;  // uncompressed colour-mapped or true-colour
  if (mapped) {
    put_le16(out, 3, 0);    // first map entry
    put_le16(out, 5, 256);  // map length
    out[7] = 24;            // bits per map entry
  }
  put_le16(out, 12, static_cast<uint32_t>(width));
  put_le16(out, 14, static_cast<uint32_t>(height));
  out[16] = mapped ? 8 : 24;
  out[17] = 0;  // no alpha bits; origin at the bottom left (bottom row first)
}

}  // namespace

IndexedImage reduce_colours(const Image& image, int32_t colours, const std::vector<uint8_t>* skip) {
  std::vector<uint32_t> packed;
  packed.reserve(image.pixels.size());
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    if (skip && (*skip)[i]) continue;
    const Rgb& p = image.pixels[i];
    packed.push_back((uint32_t{to_byte(p.r)} << 16) | (uint32_t{to_byte(p.g)} << 8) | to_byte(p.b));
  }
  std::sort(packed.begin(), packed.end());
  std::vector<Colour> list;
  for (uint32_t rgb : packed) {
    if (!list.empty() && list.back().rgb == rgb)
      ++list.back().count;
    else
      list.push_back({rgb, 1});
  }
  std::vector<Box> boxes(1);
  boxes[0].begin = 0;
  boxes[0].end = list.size();
  measure(boxes[0], list);
  while (static_cast<int32_t>(boxes.size()) < colours) {
    // Split the box whose colours spread most, weighted by how many pixels it holds.
    size_t pick = boxes.size();
    double best = 0;
    for (size_t b = 0; b < boxes.size(); ++b) {
      if (boxes[b].end - boxes[b].begin < 2) continue;
      // A range of 40 over 100 pixels scores 400 and goes before a range of 10 over 900 pixels,
      // which scores 300.
      double score = boxes[b].range * std::sqrt(boxes[b].population);
      if (score > best) {
        best = score;
        pick = b;
      }
    }
    // With no box picked, each is down to one colour: the picture has no more colours than boxes,
    // and the rest of the map stays zero.
    if (pick == boxes.size()) break;
    Box& box = boxes[pick];
    int32_t c = box.widest;
    // Sorting only this box's stretch keeps the other boxes' bounds valid. The colours are
    // distinct, so falling back on the full value leaves no ties and makes the result repeatable.
    std::sort(list.begin() + static_cast<std::ptrdiff_t>(box.begin),
              list.begin() + static_cast<std::ptrdiff_t>(box.end),
              [c](const Colour& a, const Colour& b) {
                int32_t ca = channel(a.rgb, c), cb = channel(b.rgb, c);
                return ca != cb ? ca < cb : a.rgb < b.rgb;
              });
    double half = box.population / 2;
    double seen = 0;
    size_t cut = box.begin + 1;
    // Cuts after the colour that brings the count to half: counts 5, 1, 1 (half is 3.5) cut after
    // the first. Stopping one short of the end keeps both sides non-empty: 1, 1, 5 cut after the
    // second.
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
      seen += list[i].count;
      cut = i + 1;
      if (seen >= half) break;
    }
    // The upper box must take the old end before it is overwritten. Both are measured before
    // push_back, which may move the vector and leave the reference to box dangling.
    Box upper{cut, box.end};
    box.end = cut;
    measure(box, list);
    measure(upper, list);
    boxes.push_back(upper);
  }
  IndexedImage out;
  out.width = image.width;
  out.height = image.height;
  for (size_t b = 0; b < boxes.size(); ++b) {
    double sum[3] = {0, 0, 0};
    for (size_t i = boxes[b].begin; i < boxes[b].end; ++i)
      for (int32_t c = 0; c < 3; ++c)
        sum[c] += static_cast<double>(channel(list[i].rgb, c)) * list[i].count;
    // The mean is weighted by pixels: 10 on three pixels and 20 on one give 12.5 before to_byte.
    for (int32_t c = 0; c < 3; ++c) out.map[b][c] = to_byte(sum[c] / boxes[b].population);
  }
  const int32_t used = static_cast<int32_t>(boxes.size());
  out.index.assign(image.pixels.size(), 0);
  for (size_t i = 0; i < image.pixels.size(); ++i) {
    if (skip && (*skip)[i]) continue;
    const Rgb& p = image.pixels[i];
    double rgb[3] = {static_cast<double>(to_byte(p.r)), static_cast<double>(to_byte(p.g)),
                     static_cast<double>(to_byte(p.b))};
    int32_t nearest = 0;
    double best = 1e30;
    // Searches all used entries, since a pixel can lie nearer another box's mean than its own.
    for (int32_t e = 0; e < used; ++e) {
      double dr = rgb[0] - out.map[e][0], dg = rgb[1] - out.map[e][1], db = rgb[2] - out.map[e][2];
      // Green weighs most and blue least: a difference of 10 costs 400 in green, 300 in red and
      // 200 in blue. At equal distance the earlier entry stays.
      double d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
      if (d < best) {
        best = d;
        nearest = e;
      }
    }
    out.index[i] = static_cast<uint8_t>(nearest);
  }
  return out;
}

std::vector<uint8_t> truecolour_tga(const Image& image) {
  const size_t pixels = static_cast<size_t>(image.width) * image.height * 3;
  std::vector<uint8_t> out(tga_header_size + pixels + 26, 0);
  put_header(out, false, image.width, image.height);
  size_t at = tga_header_size;
  for (int32_t y = image.height - 1; y >= 0; --y) {
    for (int32_t x = 0; x < image.width; ++x) {
      const Rgb& p = image.at(x, y);
      out[at++] = to_byte(p.b);
      out[at++] = to_byte(p.g);
      out[at++] = to_byte(p.r);
    }
  }
  put_footer(out, tga_header_size + pixels, 0);
  return out;
}

std::vector<uint8_t> colour_mapped_tga(const IndexedImage& image, bool extension,
                                       bool swap_red_blue) {
  const size_t pixels = static_cast<size_t>(image.width) * image.height;
  const size_t image_end = tga_indices_start + pixels;
  const size_t extension_size = 495;
  // Without the extension the data ends at the last index, with no footer either.
  std::vector<uint8_t> out(image_end + (extension ? extension_size + 26 : 0), 0);
  put_header(out, true, image.width, image.height);
  for (int32_t e = 0; e < 256; ++e) {
    uint8_t red = image.map[e][0], green = image.map[e][1], blue = image.map[e][2];
    uint8_t* entry = out.data() + tga_header_size + 3 * e;
    entry[0] = swap_red_blue ? red : blue;
    entry[1] = green;
    entry[2] = swap_red_blue ? blue : red;
  }
  size_t at = tga_indices_start;
  for (int32_t y = image.height - 1; y >= 0; --y) {
    std::memcpy(out.data() + at, image.index.data() + static_cast<size_t>(y) * image.width,
                static_cast<size_t>(image.width));
    at += static_cast<size_t>(image.width);
  }
  if (extension) {
    // Extension area: its size, the author and the software; no date, no
    // gamma, no alpha (attributes type 0), every other field zero.
    put_le16(out, image_end, static_cast<uint32_t>(extension_size));
    std::memcpy(out.data() + image_end + 2, "Velmora and ZARN", 16);
    std::memcpy(out.data() + image_end + 426, "make-data", 9);
    // The footer's offset counts from the start of the data, so image_end serves as is.
    put_footer(out, image_end + extension_size, static_cast<uint32_t>(image_end));
  }
  return out;
}
