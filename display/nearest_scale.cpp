#include "display/nearest_scale.h"

#include <cstddef>
#include <cstring>
#include <vector>

namespace {

// Source byte offsets of each target column, kept from one frame to the next.
std::vector<int32_t> column_offsets;
int32_t columns_for_from = -1, columns_for_to = -1, columns_for_bytes = -1;

void map_columns(int32_t from_width, int32_t to_width, int32_t bytes) {
  if (from_width == columns_for_from && to_width == columns_for_to && bytes == columns_for_bytes)
    return;
  column_offsets.resize(static_cast<size_t>(to_width));
  for (int32_t x = 0; x < to_width; ++x)
    column_offsets[static_cast<size_t>(x)] = nearest_source(x, from_width, to_width) * bytes;
  columns_for_from = from_width;
  columns_for_to = to_width;
  columns_for_bytes = bytes;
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

void scale_nearest(const PixelArea& from, const PixelArea& to, int32_t bytes_per_pixel) {
  if (to.width <= 0 || to.height <= 0) return;
  map_columns(from.width, to.width, bytes_per_pixel);
  const size_t row_bytes = static_cast<size_t>(to.width) * bytes_per_pixel;
  int32_t last_source = -1;
  for (int32_t y = 0; y < to.height; ++y) {
    uint8_t* row = to.pixels + static_cast<ptrdiff_t>(y) * to.pitch;
    const int32_t source = nearest_source(y, from.height, to.height);
    if (source == last_source) {
      std::memcpy(row, row - to.pitch, row_bytes);
      continue;
    }
    last_source = source;
    const uint8_t* source_row = from.pixels + static_cast<ptrdiff_t>(source) * from.pitch;
    switch (bytes_per_pixel) {
      case 4: scale_row<4>(source_row, row, to.width); break;
      case 3: scale_row<3>(source_row, row, to.width); break;
      default: scale_row<2>(source_row, row, to.width); break;
    }
  }
}
