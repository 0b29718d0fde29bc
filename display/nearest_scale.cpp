#include "display/nearest_scale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// Source byte offsets of the target columns from `first` on, kept from one
// frame to the next.
std::vector<int32_t> column_offsets;
int32_t columns_for[5] = {-1, -1, -1, -1, -1};  // from width, to width, first, count, bytes

void map_columns(int32_t from_width, int32_t to_width, int32_t first, int32_t count,
                 int32_t bytes) {
  const int32_t key[5] = {from_width, to_width, first, count, bytes};
  if (std::equal(key, key + 5, columns_for)) return;
  column_offsets.resize(static_cast<size_t>(count));
  for (int32_t x = 0; x < count; ++x)
    column_offsets[static_cast<size_t>(x)] =
        nearest_source(first + x, from_width, to_width) * bytes;
  std::copy(key, key + 5, columns_for);
}

// One target row from a source row; `bytes` a constant so each copy is one move.
template <int32_t bytes>
void scale_row(const uint8_t* from, uint8_t* to, int32_t width) {
  const int32_t* offset = column_offsets.data();
  for (int32_t x = 0; x < width; ++x) std::memcpy(to + bytes * x, from + offset[x], bytes);
}

}  // namespace

int32_t nearest_source(int32_t to, int32_t from_size, int32_t to_size) {
  return static_cast<int32_t>((2 * int64_t{to} + 1) * from_size / (2 * int64_t{to_size}));
}

void scale_nearest(const PixelArea& from, const PixelArea& to, const AreaPart& part,
                   int32_t bytes_per_pixel) {
  if (part.width <= 0 || part.height <= 0) return;
  // The same width: whole rows, no columns to pick.
  const bool same_width = from.width == to.width;
  if (!same_width) map_columns(from.width, to.width, part.x, part.width, bytes_per_pixel);
  const size_t row_bytes = static_cast<size_t>(part.width) * bytes_per_pixel;
  int32_t last_source = -1;
  for (int32_t y = part.y; y < part.y + part.height; ++y) {
    uint8_t* row = to.pixels + static_cast<ptrdiff_t>(y) * to.pitch + part.x * bytes_per_pixel;
    const int32_t source = nearest_source(y, from.height, to.height);
    if (source == last_source) {
      std::memcpy(row, row - to.pitch, row_bytes);
      continue;
    }
    last_source = source;
    const uint8_t* source_row = from.pixels + static_cast<ptrdiff_t>(source) * from.pitch;
    if (same_width) {
      std::memcpy(row, source_row + part.x * bytes_per_pixel, row_bytes);
      continue;
    }
    switch (bytes_per_pixel) {
      case 4:
        scale_row<4>(source_row, row, part.width);
        break;
      case 3:
        scale_row<3>(source_row, row, part.width);
        break;
      default:
        scale_row<2>(source_row, row, part.width);
        break;
    }
  }
}
