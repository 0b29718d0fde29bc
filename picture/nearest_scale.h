#pragma once
// Nearest-neighbour scaling of the Frame onto a larger (or smaller) area of a
// display's pixel format, converting as it goes: each target pixel takes the
// source pixel under its centre, so pixels stay square and sharp. A source
// row is converted (where the format is not the Frame's own) and scaled once;
// the target rows that repeat it are copied whole from the row above. Only a
// given part of the target is written (the part of a window that is on the
// screen).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "picture/row_converters.h"

struct PixelArea {
  uint8_t* pixels;        // the first pixel of the area
  int32_t width, height;  // pixels
  int32_t pitch;          // bytes from one row to the next
};

// A rectangle inside a PixelArea, in its pixels.
struct AreaPart {
  int32_t x, y, width, height;
};

// The source pixel under the centre of target pixel `to` when `from_size`
// pixels are spread over `to_size`.
int32_t nearest_source(int32_t to, int32_t from_size, int32_t to_size);

// The parts of the target written by one scaling, which a presenter sends to
// the window system: rectangles that follow what was written. A piece of a
// row joins a band that reaches the row above (or this row) while the band,
// so widened, stays at least seven eighths written, else it starts a band
// of its own; so pieces far apart across a row go in bands of their own.
// Past `most` bands a piece joins the band it widens least.
struct WrittenBands {
  static constexpr int32_t most = 128;
  AreaPart bands[most];
  int64_t written[most];  // each band's pixels that were written
  int32_t count;
  // The bands that reach the last row written or the one above it, and
  // where in that list to look first for the next piece of row `row`.
  int32_t open[most];
  int32_t open_count;
  int32_t row, next_open;
};

// Adds columns x .. x + count - 1 of target row y to what was written, rows
// top to bottom.
void note_written(WrittenBands* written, int32_t y, int32_t x, int32_t count);

// Where the frame changed since it was last scaled onto the same part of
// the same target: each frame row's spans of changed columns, left to right,
// a column or more apart. Row y's are spans[row_start[y]] ..
// spans[row_start[y + 1] - 1]. The show's come from the frame step's record
// of what it drew (assets/frame_drawn.h).
struct ColumnSpan {
  int32_t first, last;
};
struct ChangedColumns {
  std::vector<ColumnSpan> spans;
  std::vector<int32_t> row_start;  // one for each frame row, and one past the last
};

// The spans where `after` differs from `before` (both width x height), a
// span ending where `join` or more columns in a row kept their value: for
// what has no record, the tests and the benchmark.
void changed_columns(const uint32_t* before, const uint32_t* after, int32_t width,
                     int32_t height, int32_t join, ChangedColumns* changes);

// Scales the width x height frame onto the whole of `to`, writing only the
// pixels inside `part`, in the format of `converter`, whose pixels have
// bytes_per_pixel (2, 3 or 4) bytes. `changed`, where not nullptr, says
// where the frame changed since it was last scaled onto the same part of
// the same target: the rows that did not, and the columns of a row outside
// its spans, are left as they are. Returns what was written, within `part`.
WrittenBands scale_frame(const uint32_t* frame, int32_t width, int32_t height,
                         RowConverter converter, int32_t bytes_per_pixel, const PixelArea& to,
                         const AreaPart& part, const ChangedColumns* changed);

// What scale_frame keeps from one call to the next, so that a frame costs no
// allocation and no division a pixel. The target columns of the part, from
// its left edge, as runs that repeat one source pixel:
struct ColumnRun {
  int32_t offset;  // the source pixel's, in bytes
  int32_t length;  // target pixels
  int32_t start;   // the first target column's, counted from the part's left edge
};
struct ColumnRuns {
  std::vector<ColumnRun> runs;
  int32_t longest = 0;  // the longest run's length
  // The from width, to width, first column, column count and pixel bytes they
  // were made for; made again when one differs.
  int32_t made_for[5] = {-1, -1, -1, -1, -1};
};
// How one source row's span lands on a target row: the target columns
// written, counted from the part's left edge, and the column runs that
// write them.
struct TargetSpan {
  int32_t column, columns;
  int32_t run_begin, run_end;
};
struct NearestCache {
  ColumnRuns columns;
  std::vector<uint8_t> converted_row;  // a source row in the target's format
  std::vector<TargetSpan> row_spans;   // the last source row's, as written
};
extern NearestCache nearest_cache;

// The whole-number upscale, for a picture that is not shown but written (the
// capture's video): every pixel of the width x height picture becomes a
// factor x factor block from `to` on (`stride` pixels a row), top to bottom.
// The plane form reads the enlarged picture every `step` pixels across and
// down (2 for a chroma plane at half the size): each result takes the source
// pixel under its top left corner. Nearest neighbour, as scale_frame at a
// whole factor.
void upscale_whole(const uint32_t* from, int32_t width, int32_t height, int32_t factor,
                   uint32_t* to, ptrdiff_t stride);
void upscale_whole(const uint8_t* from, int32_t width, int32_t height, int32_t factor,
                   int32_t step, uint8_t* to, ptrdiff_t stride);
