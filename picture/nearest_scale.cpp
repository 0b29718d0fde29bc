#include "picture/nearest_scale.h"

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

// The columns of the last call, recomputed only when the sizes, the part or
// the pixel size differ.
void map_columns(int32_t from_width, int32_t to_width, int32_t first, int32_t count,
                 int32_t bytes) {
  ColumnRuns& c = nearest_cache.columns;
  const int32_t key[5] = {from_width, to_width, first, count, bytes};
  if (std::equal(key, key + 5, c.made_for)) return;
  c.runs.clear();
  c.longest = 0;
  for (int32_t x = 0; x < count; ++x) {
    const int32_t offset = nearest_source(first + x, from_width, to_width) * bytes;
    if (c.runs.empty() || c.runs.back().offset != offset) c.runs.push_back(ColumnRun{offset, 0, x});
    c.longest = std::max(c.longest, ++c.runs.back().length);
  }
  std::copy(key, key + 5, c.made_for);
}

// Runs `begin` to `end` - 1 of a target row from a source row, a pixel of
// `bytes` bytes written as one move. Every run but the last few writes `most`
// pixels, a fixed count the compiler unrolls, the next runs writing over the
// surplus; the last ones, which have no `most` pixels after them, write
// their own length alone.
template <int32_t bytes, int32_t most>
void scale_row(const uint8_t* from, uint8_t* to, int32_t begin, int32_t end) {
  const std::vector<ColumnRun>& runs = nearest_cache.columns.runs;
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
  switch (nearest_cache.columns.longest) {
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
  const std::vector<ColumnRun>& runs = nearest_cache.columns.runs;
  const auto before = [](const ColumnRun& run, int32_t offset) { return run.offset < offset; };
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

// The target columns that source columns first..last make within the part.
TargetSpan span_of_columns(int32_t first, int32_t last, bool same_width, int32_t bytes,
                           const AreaPart& part) {
  if (same_width) {
    const int32_t column = std::max(first, part.x) - part.x;
    return TargetSpan{column, std::min(last + 1, part.x + part.width) - part.x - column, 0, 0};
  }
  TargetSpan span{0, 0, 0, 0};
  runs_of_columns(first, last, bytes, &span.run_begin, &span.run_end);
  if (span.run_begin < span.run_end) {
    const std::vector<ColumnRun>& runs = nearest_cache.columns.runs;
    span.column = runs[span.run_begin].start;
    span.columns = runs[span.run_end - 1].start + runs[span.run_end - 1].length - span.column;
  }
  return span;
}

// The source row as the runs read it: itself where the target has the
// Frame's format, else converted whole, once.
const uint8_t* row_in_target_format(const uint32_t* source_row, int32_t width,
                                    RowConverter converter, int32_t bytes) {
  if (converter == convert_row_xrgb32) return reinterpret_cast<const uint8_t*>(source_row);
  std::vector<uint8_t>& converted = nearest_cache.converted_row;
  converted.resize(static_cast<size_t>(width) * bytes);
  converter(source_row, converted.data(), static_cast<uint32_t>(width));
  return converted.data();
}

// Writes a span of a target row (`row` at the part's left edge) from a
// source row: converted straight into place at the same width, else scaled
// from the row in the target's format.
void write_span(const uint32_t* source_row, const uint8_t* from, uint8_t* row,
                const TargetSpan& span, bool same_width, RowConverter converter, int32_t bytes,
                const AreaPart& part) {
  if (same_width) {
    converter(source_row + part.x + span.column, row + span.column * bytes,
              static_cast<uint32_t>(span.columns));
    return;
  }
  switch (bytes) {
    case 4:
      return scale_row<4>(from, row, span.run_begin, span.run_end);
    case 3:
      return scale_row<3>(from, row, span.run_begin, span.run_end);
    default:
      return scale_row<2>(from, row, span.run_begin, span.run_end);
  }
}

}  // namespace

void changed_columns(const uint32_t* before, const uint32_t* after, int32_t width,
                     int32_t height, int32_t join, ChangedColumns* changes) {
  changes->spans.clear();
  changes->row_start.assign(1, 0);
  const size_t row_bytes = sizeof(uint32_t) * static_cast<size_t>(width);
  for (int32_t y = 0; y < height; ++y) {
    const uint32_t* was = before + static_cast<ptrdiff_t>(y) * width;
    const uint32_t* now = after + static_cast<ptrdiff_t>(y) * width;
    if (std::memcmp(was, now, row_bytes) != 0) {
      int32_t first = -1, last = -1;
      for (int32_t x = 0; x < width; ++x) {
        if (x + block <= width && (first < 0 || x - last > join) && same_block(was + x, now + x)) {
          x += block - 1;
          continue;
        }
        if (was[x] == now[x]) continue;
        if (first >= 0 && x - last > join) {
          changes->spans.push_back(ColumnSpan{first, last});
          first = -1;
        }
        if (first < 0) first = x;
        last = x;
      }
      if (first >= 0) changes->spans.push_back(ColumnSpan{first, last});
    }
    changes->row_start.push_back(static_cast<int32_t>(changes->spans.size()));
  }
}

NearestCache nearest_cache;

namespace {

// The band's area and written pixels with columns x .. x + count - 1 of row
// y added.
struct Widened {
  AreaPart band;
  int64_t area, written;
};
Widened widened(const WrittenBands& written, int32_t b, int32_t y, int32_t x, int32_t count) {
  const AreaPart& band = written.bands[b];
  const int32_t left = std::min(band.x, x);
  const int32_t right = std::max(band.x + band.width, x + count);
  const int32_t rows = std::max(band.height, y + 1 - band.y);
  const AreaPart grown{left, band.y, right - left, rows};
  return Widened{grown, int64_t{grown.width} * rows, written.written[b] + count};
}

void take(WrittenBands* written, int32_t b, const Widened& w) {
  written->bands[b] = w.band;
  written->written[b] = w.written;
}

// Whether the band can take the piece: it reaches the row above, and stays
// seven eighths written with it.
bool takes(const WrittenBands& written, int32_t b, int32_t y, const Widened& w) {
  const AreaPart& band = written.bands[b];
  return band.y + band.height >= y && 8 * (w.area - w.written) <= w.area;
}

}  // namespace

void note_written(WrittenBands* written, int32_t y, int32_t x, int32_t count) {
  // Pieces come left to right, row after row, and mostly join the band that
  // followed the piece before them: that one is tried first.
  if (written->row != y) {
    written->row = y;
    written->next_open = 0;
  }
  if (written->next_open < written->open_count) {
    const int32_t b = written->open[written->next_open];
    const Widened w = widened(*written, b, y, x, count);
    if (takes(*written, b, y, w)) {
      take(written, b, w);
      ++written->next_open;
      return;
    }
  }
  // The open bands that still reach the row above this one, and among them
  // the first that takes the piece.
  int32_t kept = 0;
  for (int32_t i = 0; i < written->open_count; ++i) {
    const int32_t b = written->open[i];
    const AreaPart& band = written->bands[b];
    if (band.y + band.height < y) continue;  // closed: it ends above the row above
    written->open[kept++] = b;
    const Widened w = widened(*written, b, y, x, count);
    if (takes(*written, b, y, w)) {
      take(written, b, w);
      std::copy(written->open + i + 1, written->open + written->open_count, written->open + kept);
      written->open_count = kept + written->open_count - i - 1;
      written->next_open = kept;
      return;
    }
  }
  written->open_count = kept;
  const int32_t n = written->count;
  if (n < WrittenBands::most) {
    written->bands[n] = AreaPart{x, y, count, 1};
    written->written[n] = count;
    written->count = n + 1;
    written->open[written->open_count++] = n;
    written->next_open = written->open_count;
    return;
  }
  // No room for another band: the one that the piece widens least.
  int32_t best = 0;
  int64_t least = INT64_MAX;
  for (int32_t b = 0; b < n; ++b) {
    const Widened w = widened(*written, b, y, x, count);
    const AreaPart& band = written->bands[b];
    const int64_t growth = w.area - int64_t{band.width} * band.height;
    if (growth < least) {
      least = growth;
      best = b;
    }
  }
  take(written, best, widened(*written, best, y, x, count));
  if (std::find(written->open, written->open + written->open_count, best) ==
      written->open + written->open_count)
    written->open[written->open_count++] = best;
}

int32_t nearest_source(int32_t to, int32_t from_size, int32_t to_size) {
  return static_cast<int32_t>((2 * int64_t{to} + 1) * from_size / (2 * int64_t{to_size}));
}

WrittenBands scale_frame(const uint32_t* frame, int32_t width, int32_t height,
                         RowConverter converter, int32_t bytes_per_pixel, const PixelArea& to,
                         const AreaPart& part, const ChangedColumns* changed) {
  WrittenBands written{};
  if (part.width <= 0 || part.height <= 0) return written;
  // The same width: each row converted straight into place, no columns to pick.
  const bool same_width = width == to.width;
  if (!same_width) map_columns(width, to.width, part.x, part.width, bytes_per_pixel);
  std::vector<TargetSpan>& spans = nearest_cache.row_spans;  // the last source row's
  spans.clear();
  const ColumnSpan whole_row{0, width - 1};
  int32_t last_source = -1;
  for (int32_t y = part.y; y < part.y + part.height; ++y) {
    uint8_t* row = to.pixels + static_cast<ptrdiff_t>(y) * to.pitch + part.x * bytes_per_pixel;
    const int32_t source = nearest_source(y, height, to.height);
    if (source == last_source) {
      // A row that repeats the source row above it: copied from there.
      for (const TargetSpan& span : spans) {
        std::memcpy(row + span.column * bytes_per_pixel,
                    row - to.pitch + span.column * bytes_per_pixel,
                    static_cast<size_t>(span.columns) * bytes_per_pixel);
        note_written(&written, y, part.x + span.column, span.columns);
      }
      continue;
    }
    last_source = source;
    spans.clear();
    const uint32_t* source_row = frame + static_cast<ptrdiff_t>(source) * width;
    const ColumnSpan* first = &whole_row;
    const ColumnSpan* past_last = first + 1;
    if (changed != nullptr) {
      first = changed->spans.data() + changed->row_start[static_cast<size_t>(source)];
      past_last = changed->spans.data() + changed->row_start[static_cast<size_t>(source) + 1];
    }
    const uint8_t* from = nullptr;  // the row in the target's format, once a span needs it
    for (const ColumnSpan* c = first; c != past_last; ++c) {
      const TargetSpan span = span_of_columns(c->first, c->last, same_width, bytes_per_pixel, part);
      if (span.columns <= 0) continue;
      if (from == nullptr && !same_width)
        from = row_in_target_format(source_row, width, converter, bytes_per_pixel);
      note_written(&written, y, part.x + span.column, span.columns);
      write_span(source_row, from, row, span, same_width, converter, bytes_per_pixel, part);
      spans.push_back(span);
    }
  }
  return written;
}

// The whole factor's blocks, read every `step` pixels: pixel i of a row
// takes source pixel i * step / factor, counted without a division.
template <typename Pixel>
void upscale_samples(const Pixel* from, int32_t width, int32_t height, int32_t factor,
                     int32_t step, Pixel* to, ptrdiff_t stride) {
  const int32_t columns = width * factor / step;
  const int32_t rows = (height * factor + step - 1) / step;
  int32_t source_y = 0, y_rest = 0, previous = -1;
  for (int32_t y = 0; y < rows; ++y) {
    Pixel* row = to + y * stride;
    if (source_y == previous) {
      std::memcpy(row, row - stride, sizeof(Pixel) * static_cast<size_t>(columns));
    } else {
      const Pixel* source = from + static_cast<ptrdiff_t>(source_y) * width;
      int32_t x_rest = 0;
      for (int32_t x = 0; x < columns; ++x) {
        row[x] = *source;
        for (x_rest += step; x_rest >= factor; x_rest -= factor) ++source;
      }
      previous = source_y;
    }
    for (y_rest += step; y_rest >= factor; y_rest -= factor) ++source_y;
  }
}

void upscale_whole(const uint32_t* from, int32_t width, int32_t height, int32_t factor,
                   uint32_t* to, ptrdiff_t stride) {
  upscale_samples(from, width, height, factor, 1, to, stride);
}

void upscale_whole(const uint8_t* from, int32_t width, int32_t height, int32_t factor,
                   int32_t step, uint8_t* to, ptrdiff_t stride) {
  upscale_samples(from, width, height, factor, step, to, stride);
}
