#include "display/sharp_scale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// The shares of every target pixel of one axis: those of pixel i are
// shares[begin[i]] to shares[begin[i + 1] - 1]. Kept for the sizes last used.
struct AxisShares {
  int32_t from_size = -1, to_size = -1;
  std::vector<int32_t> begin;
  std::vector<AreaShare> shares;
};
AxisShares column_shares, row_shares;

// A frame row's channels summed over the frame rows that a target row
// covers, weighted by their shares: red, green, blue for each column.
std::vector<uint32_t> column_sums;
// A target row's blended pixels in the Frame's format, before conversion.
std::vector<uint32_t> blended_row;
// Which frame rows differ from `shown`.
std::vector<uint8_t> row_changed;

void map_axis(AxisShares* axis, int32_t from_size, int32_t to_size) {
  if (axis->from_size == from_size && axis->to_size == to_size) return;
  axis->begin.assign(1, 0);
  axis->shares.clear();
  std::vector<AreaShare> one(static_cast<size_t>(from_size / to_size + 2));
  for (int32_t i = 0; i < to_size; ++i) {
    const int32_t n = area_shares(i, from_size, to_size, one.data());
    axis->shares.insert(axis->shares.end(), one.begin(), one.begin() + n);
    axis->begin.push_back(static_cast<int32_t>(axis->shares.size()));
  }
  axis->from_size = from_size;
  axis->to_size = to_size;
}

// Whether target rows a and b cover the same frame rows with the same shares.
bool same_rows(int32_t a, int32_t b) {
  const int32_t n = row_shares.begin[a + 1] - row_shares.begin[a];
  if (n != row_shares.begin[b + 1] - row_shares.begin[b]) return false;
  for (int32_t k = 0; k < n; ++k) {
    const AreaShare& p = row_shares.shares[static_cast<size_t>(row_shares.begin[a] + k)];
    const AreaShare& q = row_shares.shares[static_cast<size_t>(row_shares.begin[b] + k)];
    if (p.from != q.from || p.share != q.share) return false;
  }
  return true;
}

// n / d rounded down, for n below 2^32: a multiplication by the reciprocal,
// then made exact by one step either way. Far cheaper than a division for
// each channel of each pixel.
struct Divider {
  uint64_t d;
  double reciprocal;
  explicit Divider(uint64_t divisor) : d(divisor), reciprocal(1.0 / static_cast<double>(divisor)) {}
  uint32_t operator()(uint64_t n) const {
    uint64_t q = static_cast<uint64_t>(static_cast<double>(n) * reciprocal);
    if (q * d > n) --q;
    if ((q + 1) * d <= n) ++q;
    return static_cast<uint32_t>(q);
  }
};

// Where no target pixel covers more than two frame pixels on either axis
// (the picture made larger): a target row that lies inside one frame row
// blends, at most, two neighbouring pixels of it, with shares out of the
// frame's width.
void blend_inside_row(const uint32_t* source, int32_t width, const AreaPart& part) {
  const Divider divide(2 * static_cast<uint64_t>(width));
  const AreaShare* columns = column_shares.shares.data();
  for (int32_t x = part.x; x < part.x + part.width; ++x) {
    const int32_t k = column_shares.begin[x];
    const uint32_t a = source[columns[k].from];
    if (column_shares.begin[x + 1] - k == 1) {
      blended_row[static_cast<size_t>(x - part.x)] = a & 0xFFFFFF;
      continue;
    }
    const uint32_t b = source[columns[k + 1].from];
    const uint64_t wa = static_cast<uint64_t>(columns[k].share);
    const uint64_t wb = static_cast<uint64_t>(columns[k + 1].share);
    uint32_t out = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
      const uint64_t n = 2 * (wa * ((a >> shift) & 0xFF) + wb * ((b >> shift) & 0xFF)) + width;
      out |= divide(n) << shift;
    }
    blended_row[static_cast<size_t>(x - part.x)] = out;
  }
}

// Target row y's columns part.x .. part.x + part.width - 1 into blended_row.
void blend_row(const uint32_t* frame, int32_t width, int32_t height, int32_t y,
               const AreaPart& part) {
  const bool inside_one_row = row_shares.begin[y + 1] - row_shares.begin[y] == 1;
  if (inside_one_row && width <= column_shares.to_size) {
    const int32_t row = row_shares.shares[static_cast<size_t>(row_shares.begin[y])].from;
    blend_inside_row(frame + static_cast<ptrdiff_t>(row) * width, width, part);
    return;
  }
  const AreaShare* rows = row_shares.shares.data();
  const int32_t row_begin = row_shares.begin[y], row_end = row_shares.begin[y + 1];
  const int32_t first = column_shares.shares[static_cast<size_t>(column_shares.begin[part.x])].from;
  const int32_t last =
      column_shares.shares[static_cast<size_t>(column_shares.begin[part.x + part.width] - 1)].from;
  for (int32_t s = first; s <= last; ++s) {
    uint32_t red = 0, green = 0, blue = 0;
    for (int32_t k = row_begin; k < row_end; ++k) {
      const uint32_t p = frame[static_cast<ptrdiff_t>(rows[k].from) * width + s];
      const uint32_t share = static_cast<uint32_t>(rows[k].share);
      red += share * ((p >> 16) & 0xFF);
      green += share * ((p >> 8) & 0xFF);
      blue += share * (p & 0xFF);
    }
    uint32_t* sums = column_sums.data() + 3 * static_cast<size_t>(s);
    sums[0] = red;
    sums[1] = green;
    sums[2] = blue;
  }
  // Each target pixel's weights add up to width * height: the mean is the sum
  // over that, rounded to the nearest, halves up.
  const uint64_t whole = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  const Divider divide(2 * whole);
  const AreaShare* columns = column_shares.shares.data();
  for (int32_t x = part.x; x < part.x + part.width; ++x) {
    uint64_t red = 0, green = 0, blue = 0;
    for (int32_t k = column_shares.begin[x]; k < column_shares.begin[x + 1]; ++k) {
      const uint32_t* sums = column_sums.data() + 3 * static_cast<size_t>(columns[k].from);
      const uint64_t share = static_cast<uint64_t>(columns[k].share);
      red += share * sums[0];
      green += share * sums[1];
      blue += share * sums[2];
    }
    blended_row[static_cast<size_t>(x - part.x)] = (divide(2 * red + whole) << 16) |
                                                   (divide(2 * green + whole) << 8) |
                                                   divide(2 * blue + whole);
  }
}

}  // namespace

int32_t area_shares(int32_t to, int32_t from_size, int32_t to_size, AreaShare* shares) {
  // In units of 1 / to_size of a frame pixel, target pixel `to` covers
  // [to * from_size, (to + 1) * from_size) and frame pixel s [s * to_size,
  // (s + 1) * to_size).
  const int64_t low = int64_t{to} * from_size, high = low + from_size;
  int32_t count = 0;
  for (int64_t s = low / to_size; s < from_size && s * to_size < high; ++s) {
    const int64_t share = std::min(high, (s + 1) * to_size) - std::max(low, s * to_size);
    if (share > 0) shares[count++] = AreaShare{static_cast<int32_t>(s), static_cast<int32_t>(share)};
  }
  return count;
}

WrittenBands sharp_scale_frame(const uint32_t* frame, int32_t width, int32_t height,
                               RowConverter converter, int32_t bytes_per_pixel,
                               const PixelArea& to, const AreaPart& part, uint32_t* shown) {
  WrittenBands written{};
  if (part.width <= 0 || part.height <= 0) return written;
  map_axis(&column_shares, width, to.width);
  map_axis(&row_shares, height, to.height);
  column_sums.resize(3 * static_cast<size_t>(width));
  blended_row.resize(static_cast<size_t>(part.width));
  row_changed.assign(static_cast<size_t>(height), 1);
  if (shown != nullptr) {
    const size_t row_bytes = sizeof(uint32_t) * static_cast<size_t>(width);
    for (int32_t t = 0; t < height; ++t) {
      const uint32_t* now = frame + static_cast<ptrdiff_t>(t) * width;
      uint32_t* before = shown + static_cast<ptrdiff_t>(t) * width;
      row_changed[static_cast<size_t>(t)] = std::memcmp(before, now, row_bytes) != 0;
      if (row_changed[static_cast<size_t>(t)]) std::memcpy(before, now, row_bytes);
    }
  }
  const size_t row_bytes = static_cast<size_t>(part.width) * static_cast<size_t>(bytes_per_pixel);
  bool above_written = false;  // the target row above was written in this call
  for (int32_t y = part.y; y < part.y + part.height; ++y) {
    bool changed = false;
    for (int32_t k = row_shares.begin[y]; k < row_shares.begin[y + 1]; ++k)
      changed = changed || row_changed[static_cast<size_t>(row_shares.shares[k].from)] != 0;
    if (!changed) {
      above_written = false;
      continue;
    }
    uint8_t* row = to.pixels + static_cast<ptrdiff_t>(y) * to.pitch + part.x * bytes_per_pixel;
    // Inside a frame row the target rows repeat: copied whole from the row above.
    if (above_written && same_rows(y, y - 1)) {
      std::memcpy(row, row - to.pitch, row_bytes);
    } else {
      blend_row(frame, width, height, y, part);
      converter(blended_row.data(), row, static_cast<uint32_t>(part.width));
    }
    note_written(&written, y, part.x, part.width);
    above_written = true;
  }
  return written;
}
