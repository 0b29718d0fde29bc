#include "display/nearest_scale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

// Four-byte pixels go out four at a time with SSE2 (every x86-64), giving
// the same bytes as the plain stores; QVX_PLAIN_PIXELS keeps those alone.
#if defined(__SSE2__) && !defined(QVX_PLAIN_PIXELS)
#define QVX_SCALE_SSE2 1
#include <emmintrin.h>
#endif

namespace {

// The target columns from `first` on as runs that repeat one source pixel,
// kept from one frame to the next.
struct Run {
  int32_t offset;  // the source pixel's, in bytes
  int32_t length;  // target pixels
  int32_t start;   // the first target column's, counted from `first`
};
std::vector<Run> runs;
int32_t longest_run = 0;
std::vector<uint8_t> converted_row;  // a source row in the target's format
int32_t columns_for[5] = {-1, -1, -1, -1, -1};  // from width, to width, first, count, bytes

void map_columns(int32_t from_width, int32_t to_width, int32_t first, int32_t count,
                 int32_t bytes) {
  const int32_t key[5] = {from_width, to_width, first, count, bytes};
  if (std::equal(key, key + 5, columns_for)) return;
  runs.clear();
  longest_run = 0;
  for (int32_t x = 0; x < count; ++x) {
    const int32_t offset = nearest_source(first + x, from_width, to_width) * bytes;
    if (runs.empty() || runs.back().offset != offset) runs.push_back(Run{offset, 0, x});
    longest_run = std::max(longest_run, ++runs.back().length);
  }
  std::copy(key, key + 5, columns_for);
}

// Runs `begin` to `end` - 1 of a target row from a source row, a pixel of
// `bytes` bytes written as one move. Every run but the last few writes `most`
// pixels, a fixed count the compiler unrolls, the next runs writing over the
// surplus; the last ones, which have no `most` pixels after them, write
// their own length alone.
template <int32_t bytes, int32_t most>
void scale_row(const uint8_t* from, uint8_t* to, int32_t begin, int32_t end) {
  const int32_t unrolled = most > 0 ? end - most : begin;
  int32_t i = begin;
  to += bytes * runs[begin].start;
#if QVX_SCALE_SSE2
  // Runs of up to four four-byte pixels: one 16-byte store each while four
  // runs follow to write over the surplus.
  if constexpr (bytes == 4 && most >= 1 && most <= 4) {
    for (; i < end - 4; ++i) {
      int32_t pixel;
      std::memcpy(&pixel, from + runs[i].offset, 4);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_set1_epi32(pixel));
      to += 4 * runs[i].length;
    }
  }
#endif
  for (; i < unrolled; ++i) {
    uint8_t pixel[bytes];
    std::memcpy(pixel, from + runs[i].offset, bytes);
    for (int32_t k = 0; k < most; ++k) std::memcpy(to + bytes * k, pixel, bytes);
    to += bytes * runs[i].length;
  }
  for (; i < end; ++i)
    for (int32_t k = 0; k < runs[i].length; ++k, to += bytes)
      std::memcpy(to, from + runs[i].offset, bytes);
}

// Runs of up to five pixels (a picture up to five times as wide) take the
// unrolled stores, longer ones (`most` 0) the plain loop.
template <int32_t bytes>
void scale_row(const uint8_t* from, uint8_t* to, int32_t begin, int32_t end) {
  switch (longest_run) {
    case 1:
      return scale_row<bytes, 1>(from, to, begin, end);
    case 2:
      return scale_row<bytes, 2>(from, to, begin, end);
    case 3:
      return scale_row<bytes, 3>(from, to, begin, end);
    case 4:
      return scale_row<bytes, 4>(from, to, begin, end);
    case 5:
      return scale_row<bytes, 5>(from, to, begin, end);
    default:
      return scale_row<bytes, 0>(from, to, begin, end);
  }
}

// The runs whose source pixels lie in columns first..last: [*begin, *end).
void runs_of_columns(int32_t first, int32_t last, int32_t bytes, int32_t* begin, int32_t* end) {
  const auto before = [](const Run& run, int32_t offset) { return run.offset < offset; };
  *begin = static_cast<int32_t>(
      std::lower_bound(runs.begin(), runs.end(), first * bytes, before) - runs.begin());
  *end = static_cast<int32_t>(
      std::lower_bound(runs.begin(), runs.end(), (last + 1) * bytes, before) - runs.begin());
}

// Whether `block` pixels from a and b are equal, compared in one pass
// without a branch a pixel: the search for a row's first and last changed
// columns goes a block at a time, then a pixel at a time in the last block.
constexpr int32_t block = 16;
bool same_block(const uint32_t* a, const uint32_t* b) {
  uint32_t differ = 0;
  for (int32_t i = 0; i < block; ++i) differ |= a[i] ^ b[i];
  return differ == 0;
}

}  // namespace

void note_written(WrittenBands* written, int32_t y, int32_t x, int32_t count) {
  const int32_t n = written->count;
  if (n == 0 || (written->bands[n - 1].y + written->bands[n - 1].height < y &&
                 n < WrittenBands::most)) {
    written->bands[written->count++] = AreaPart{x, y, count, 1};
    return;
  }
  AreaPart* band = written->bands + n - 1;
  const int32_t left = std::min(band->x, x);
  const int32_t right = std::max(band->x + band->width, x + count);
  *band = AreaPart{left, band->y, right - left, y + 1 - band->y};
}

int32_t nearest_source(int32_t to, int32_t from_size, int32_t to_size) {
  return static_cast<int32_t>((2 * int64_t{to} + 1) * from_size / (2 * int64_t{to_size}));
}

WrittenBands scale_frame(const uint32_t* frame, int32_t width, int32_t height,
                         RowConverter converter, int32_t bytes_per_pixel, const PixelArea& to,
                         const AreaPart& part, uint32_t* shown) {
  WrittenBands written{};
  if (part.width <= 0 || part.height <= 0) return written;
  // The same width: each row converted straight into place, no columns to pick.
  const bool same_width = width == to.width;
  // The Frame's own format needs no conversion: its rows are read as they are.
  const bool as_is = converter == convert_row_xrgb32;
  if (!same_width) map_columns(width, to.width, part.x, part.width, bytes_per_pixel);
  if (!same_width && !as_is) converted_row.resize(static_cast<size_t>(width) * bytes_per_pixel);
  const size_t source_bytes = sizeof(uint32_t) * static_cast<size_t>(width);
  int32_t last_source = -1;
  bool unchanged = false;  // the last source row is on the target already
  int32_t column = 0, columns = 0;  // the last source row's target columns written, from part.x
  for (int32_t y = part.y; y < part.y + part.height; ++y) {
    uint8_t* row = to.pixels + static_cast<ptrdiff_t>(y) * to.pitch + part.x * bytes_per_pixel;
    const int32_t source = nearest_source(y, height, to.height);
    if (source != last_source) {
      last_source = source;
      const uint32_t* source_row = frame + static_cast<ptrdiff_t>(source) * width;
      // The source columns that changed, and the target columns and runs they make.
      int32_t first = 0, last = width - 1;
      if (shown != nullptr) {
        uint32_t* shown_row = shown + static_cast<ptrdiff_t>(source) * width;
        unchanged = std::memcmp(shown_row, source_row, source_bytes) == 0;
        if (!unchanged) {
          while (first + block <= width && same_block(shown_row + first, source_row + first))
            first += block;
          while (shown_row[first] == source_row[first]) ++first;
          while (last + 1 >= block &&
                 same_block(shown_row + last + 1 - block, source_row + last + 1 - block))
            last -= block;
          while (shown_row[last] == source_row[last]) --last;
          std::memcpy(shown_row + first, source_row + first, sizeof(uint32_t) * (last + 1 - first));
        }
      }
      if (unchanged) continue;
      int32_t run_begin = 0, run_end = 0;
      if (same_width) {
        column = std::max(first, part.x) - part.x;
        columns = std::min(last + 1, part.x + part.width) - part.x - column;
      } else {
        runs_of_columns(first, last, bytes_per_pixel, &run_begin, &run_end);
        column = run_begin < run_end ? runs[run_begin].start : 0;
        columns = run_begin < run_end ? runs[run_end - 1].start + runs[run_end - 1].length - column : 0;
      }
      if (columns <= 0) {
        unchanged = true;
        continue;
      }
      note_written(&written, y, part.x + column, columns);
      if (same_width) {
        converter(source_row + part.x + column, row + column * bytes_per_pixel,
                  static_cast<uint32_t>(columns));
        continue;
      }
      const uint8_t* from = reinterpret_cast<const uint8_t*>(source_row);
      if (!as_is) {
        converter(source_row, converted_row.data(), static_cast<uint32_t>(width));
        from = converted_row.data();
      }
      switch (bytes_per_pixel) {
        case 4:
          scale_row<4>(from, row, run_begin, run_end);
          break;
        case 3:
          scale_row<3>(from, row, run_begin, run_end);
          break;
        default:
          scale_row<2>(from, row, run_begin, run_end);
          break;
      }
      continue;
    }
    // A row that repeats the source row above it.
    if (unchanged) continue;
    std::memcpy(row + column * bytes_per_pixel, row - to.pitch + column * bytes_per_pixel,
                static_cast<size_t>(columns) * bytes_per_pixel);
    note_written(&written, y, part.x + column, columns);
  }
  return written;
}
