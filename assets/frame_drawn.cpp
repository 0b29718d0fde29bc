#include "assets/frame_drawn.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "assets/images.h"

// The narrowing compares eight columns a step with SSE2 (every x86-64),
// giving the same spans as the plain loop; QVX_PLAIN_PIXELS keeps it alone.
#if defined(__SSE2__) && !defined(QVX_PLAIN_PIXELS)
#define QVX_NARROW_SSE2 1
#include <emmintrin.h>
#endif

namespace {

constexpr DrawnRows no_rows{INT32_MAX, INT32_MIN};
constexpr RowSpan whole_row{0, frame_width - 1};

// Row y's spans are spans[y][0 .. count[y] - 1], with room for one more
// before the two closest join. The first clear empties every row; until
// then `everywhere` stands for them.
RowSpan spans[frame_height][frame_drawn_most + 1];
uint8_t count[frame_height];
DrawnRows rows = no_rows;
bool everywhere = true;  // nothing is known of what the display shows before the first frame
bool kept = false;       // the next clear is left out

// The compared rows: 1 until a frame has been shown since narrowing was
// first asked for, 2 once `shown` holds the row as last shown.
uint8_t compared[frame_height];
bool any_compared = false;
bool narrowing = false;  // asked for: `shown` is kept
uint32_t shown[frame_height * frame_width];

// Columns between two spans, a left of b.
int32_t gap_between(const RowSpan& a, const RowSpan& b) { return b.first - a.last - 1; }

// Joins span k + 1 into span k of a row.
void join_next(RowSpan* row, int32_t* n, int32_t k) {
  row[k].first = std::min(row[k].first, row[k + 1].first);
  row[k].last = std::max(row[k].last, row[k + 1].last);
  std::copy(row + k + 2, row + *n, row + k + 1);
  --*n;
}

// Adds a span to a row of n spans anywhere: after the spans that end before
// it (counting the join), joining those it meets.
void insert_span(RowSpan* row, int32_t* n, const RowSpan& added) {
  int32_t k = 0;
  while (k < *n && gap_between(row[k], added) >= frame_drawn_join) ++k;
  if (k < *n && gap_between(added, row[k]) < frame_drawn_join) {
    // It meets span k, and maybe the ones after it.
    row[k].first = std::min(row[k].first, added.first);
    row[k].last = std::max(row[k].last, added.last);
    while (k + 1 < *n && gap_between(row[k], row[k + 1]) < frame_drawn_join) join_next(row, n, k);
    return;
  }
  std::copy_backward(row + k, row + *n, row + *n + 1);
  row[k] = added;
  ++*n;
  if (*n > frame_drawn_most) {
    // One too many: the two closest join.
    int32_t closest = 0;
    for (int32_t i = 1; i + 1 < *n; ++i)
      if (gap_between(row[i], row[i + 1]) < gap_between(row[closest], row[closest + 1]))
        closest = i;
    join_next(row, n, closest);
  }
}

}  // namespace

void note_frame_row_drawn(int32_t y, int32_t first, int32_t last) {
  if (first > last) return;
  RowSpan* row = spans[y];
  int32_t n = count[y];
  const RowSpan added{static_cast<int16_t>(first), static_cast<int16_t>(last)};
  // Most drawings go left to right: past the last span, meeting it or not.
  if (n > 0 && added.first > row[n - 1].last && gap_between(row[n - 1], added) < frame_drawn_join)
    row[n - 1].last = added.last;
  else if (added.first > (n > 0 ? row[n - 1].last : -1) && n < frame_drawn_most)
    row[n++] = added;
  else
    insert_span(row, &n, added);
  count[y] = static_cast<uint8_t>(n);
  rows.first = std::min(rows.first, y);
  rows.last = std::max(rows.last, y);
}

void note_frame_drawn(const FrameArea& area) {
  if (area.x0 > area.x1 || area.y0 > area.y1) return;
  for (int32_t y = area.y0; y <= area.y1; ++y) note_frame_row_drawn(y, area.x0, area.x1);
}

void note_frame_drawn_everywhere() { everywhere = true; }

bool frame_drawn_everywhere() { return everywhere; }

DrawnRows frame_drawn_rows() { return everywhere ? DrawnRows{0, frame_height - 1} : rows; }

DrawnSpans frame_drawn_in_row(int32_t y) {
  if (everywhere) return DrawnSpans{&whole_row, &whole_row + 1};
  return DrawnSpans{spans[y], spans[y] + count[y]};
}

void compare_frame_row_drawn(int32_t y) {
  if (compared[y] == 0) compared[y] = 1;
  any_compared = true;
}

namespace {

// Column x differs: it joins the piece open within the join (or, past the
// most spans, the last one), else opens a piece of its own.
void add_changed_column(int32_t x, RowSpan* out, int32_t* n) {
  if (*n > 0 && (x - out[*n - 1].last <= frame_drawn_join || *n == frame_drawn_most)) {
    out[*n - 1].last = static_cast<int16_t>(x);
  } else {
    out[*n] = RowSpan{static_cast<int16_t>(x), static_cast<int16_t>(x)};
    ++*n;
  }
}

// Columns first..last of row y that differ from the frame last shown, added
// to `out` (n of them), each in turn as add_changed_column takes it.
void add_changed(int32_t y, int32_t first, int32_t last, RowSpan* out, int32_t* n) {
  const uint32_t* now = Frame + y * frame_width;
  const uint32_t* was = shown + y * frame_width;
  int32_t x = first;
#if QVX_NARROW_SSE2
  // Eight columns a step, compared four at a time: the rows compared are
  // mostly as they were, and only a column that differs costs more.
  for (; x + 8 <= last + 1; x += 8) {
    const auto* a = reinterpret_cast<const __m128i*>(now + x);
    const auto* b = reinterpret_cast<const __m128i*>(was + x);
    const int same_low =
        _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_loadu_si128(a), _mm_loadu_si128(b))));
    const int same_high = _mm_movemask_ps(
        _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_loadu_si128(a + 1), _mm_loadu_si128(b + 1))));
    for (unsigned differ = ~static_cast<unsigned>(same_low | same_high << 4) & 0xFFu; differ != 0;
         differ &= differ - 1)
      add_changed_column(x + __builtin_ctz(differ), out, n);
  }
#endif
  for (; x <= last; ++x)
    if (now[x] != was[x]) add_changed_column(x, out, n);
}

// What the display shows now of the compared rows: the frame just shown.
void keep_compared_rows() {
  if (!narrowing || !any_compared) return;
  for (int32_t y = 0; y < frame_height; ++y) {
    if (compared[y] == 0) continue;
    uint32_t* copy = shown + y * frame_width;
    const uint32_t* now = Frame + y * frame_width;
    if (everywhere || compared[y] == 1) {
      std::memcpy(copy, now, sizeof(uint32_t) * frame_width);
      compared[y] = 2;
    } else {
      for (const RowSpan& s : frame_drawn_in_row(y))
        std::memcpy(copy + s.first, now + s.first, sizeof(uint32_t) * (s.last + 1 - s.first));
    }
  }
}

}  // namespace

void narrow_frame_drawn() {
  narrowing = true;
  if (everywhere || !any_compared || rows.first > rows.last) return;
  for (int32_t y = rows.first; y <= rows.last; ++y) {
    if (compared[y] != 2 || count[y] == 0) continue;
    RowSpan narrowed[frame_drawn_most];
    int32_t n = 0;
    for (const RowSpan& s : frame_drawn_in_row(y)) add_changed(y, s.first, s.last, narrowed, &n);
    std::copy(narrowed, narrowed + n, spans[y]);
    count[y] = static_cast<uint8_t>(n);
  }
}

void clear_frame_drawn() {
  if (kept) {
    kept = false;
    return;
  }
  keep_compared_rows();
  // Only the rows noted since the last clear hold anything.
  if (everywhere) {
    std::fill(std::begin(count), std::end(count), uint8_t{0});
  } else if (rows.first <= rows.last) {
    std::fill(count + rows.first, count + rows.last + 1, uint8_t{0});
  }
  rows = no_rows;
  everywhere = false;
}

void keep_frame_drawn() { kept = true; }
