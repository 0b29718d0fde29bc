#include "picture/sharp_scale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

// The 16-bit blends take two to four pixels a step with SSE2 (every x86-64;
// the page's build maps these intrinsics onto its own vectors), giving the
// same bytes as their plain loops; QVX_PLAIN_PIXELS keeps those alone.
#if defined(__SSE2__) && !defined(QVX_PLAIN_PIXELS)
#define QVX_SHARP_SSE2 1
#include <emmintrin.h>
#endif

namespace {

// ---------------------------------------------------------------------------
// What is kept from one call to the next. Each table is made again only when
// the sizes (and, where it says so, the part or the pixel size) it was made
// for differ, and every buffer keeps its room: a frame costs no allocation
// and no division a pixel.

// The general path's shares of every target pixel of one axis: those of
// pixel i are shares[begin[i]] to shares[begin[i + 1] - 1].
struct AxisShares {
  int32_t from_size = -1, to_size = -1;
  std::vector<int32_t> begin;
  std::vector<AreaShare> shares;
};

// The faster path's view of one axis, where the picture is made larger on it
// so that a target pixel covers one frame pixel or two neighbours. For each
// target pixel of the part (counted from the part's first one): the first
// frame pixel it covers and the next one (itself where it covers one), with
// their shares divided by the sizes' common factor, so that a pixel's two
// shares add up to share_total. 640 onto 1440 gives shares of 160 to 640 of
// 640, that is 1 to 4 of 4: the sums stay small.
struct LargerAxis {
  int32_t made_for[4] = {-1, -1, -1, -1};  // from size, to size, part's first pixel, count
  int32_t share_total = 1;
  std::vector<int32_t> first, next;
  std::vector<uint32_t> near_share, far_share;  // far_share 0: inside one frame pixel
  // The same as eight 16-bit lanes a pixel: the near share four times, then
  // the far one.
  std::vector<uint16_t> share_lanes;
};

// A frame row's sums over some of the boundary columns (below), weighted by
// their column shares, one array a channel.
struct RowSums {
  int32_t row = -1;
  size_t begin = 0, end = 0;  // the boundary columns summed
  std::vector<uint32_t> red, green, blue;
};

struct SharpCache {
  // The general path (sharp_scale_frame_plain).
  AxisShares column_shares, row_shares;
  // A frame row's channels summed over the frame rows that a target row
  // covers, weighted by their shares: red, green, blue for each frame column.
  std::vector<uint32_t> column_sums;
  // A target row's blended pixels of the part, in the Frame's format.
  std::vector<uint32_t> blended_row;
  // Which frame rows changed.
  std::vector<uint8_t> row_changed;

  // The faster path (the picture made larger on both axes), for the part.
  LargerAxis columns, rows;  // every target column and row
  // The target columns that straddle two frame columns, in order (the only
  // ones that blend across), and each one's column from the part's left edge.
  LargerAxis boundary_columns;
  // For each target column of the part, and one past the last, the first
  // boundary column there or after it.
  std::vector<int32_t> first_boundary_from;
  // For each target column of the part, where its pixel is in row_pixels: a
  // column inside one frame column takes that frame column's, a boundary
  // column its own, after them.
  std::vector<int32_t> column_source;
  // A target row's changed frame columns (its two frame rows' spans
  // together), and the target columns over them, as ranges [begin, end) of
  // the part's columns: those of the last target row written.
  std::vector<ColumnSpan> row_changes;
  std::vector<std::pair<size_t, size_t>> row_ranges;
  // Two frame rows mixed by their row shares, frame column by frame column, in
  // four 16-bit lanes (blue, green, red and the unused byte), and one column
  // more, zero, which a boundary column at the right edge reads with share 0.
  std::vector<uint16_t> mixed_row;
  // The last two frame rows' sums, for the sizes whose sums pass 16 bits.
  RowSums row_sums[2];
  // The pixels a target row is made of, in the Frame's format, then in the
  // target's: first one for each frame column, for the target columns inside
  // it (the frame row's colours, or two frame rows' blended by their row
  // shares), then one for each boundary column, blended across.
  std::vector<uint32_t> row_pixels;
  std::vector<uint8_t> row_converted;
};
SharpCache sharp_cache;

// ---------------------------------------------------------------------------
// The general path: any sizes, one frame pixel's shares at a time.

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
  const AxisShares& rows = sharp_cache.row_shares;
  const int32_t n = rows.begin[a + 1] - rows.begin[a];
  if (n != rows.begin[b + 1] - rows.begin[b]) return false;
  for (int32_t k = 0; k < n; ++k) {
    const AreaShare& p = rows.shares[static_cast<size_t>(rows.begin[a] + k)];
    const AreaShare& q = rows.shares[static_cast<size_t>(rows.begin[b] + k)];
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
  const AxisShares& axis = sharp_cache.column_shares;
  const AreaShare* columns = axis.shares.data();
  uint32_t* out = sharp_cache.blended_row.data();
  for (int32_t x = part.x; x < part.x + part.width; ++x) {
    const int32_t k = axis.begin[x];
    const uint32_t a = source[columns[k].from];
    if (axis.begin[x + 1] - k == 1) {
      out[x - part.x] = a & 0xFFFFFF;
      continue;
    }
    const uint32_t b = source[columns[k + 1].from];
    const uint64_t wa = static_cast<uint64_t>(columns[k].share);
    const uint64_t wb = static_cast<uint64_t>(columns[k + 1].share);
    uint32_t pixel = 0;
    for (int shift = 16; shift >= 0; shift -= 8) {
      const uint64_t n = 2 * (wa * ((a >> shift) & 0xFF) + wb * ((b >> shift) & 0xFF)) + width;
      pixel |= divide(n) << shift;
    }
    out[x - part.x] = pixel;
  }
}

// Target row y's columns part.x .. part.x + part.width - 1 into blended_row.
void blend_row(const uint32_t* frame, int32_t width, int32_t height, int32_t y,
               const AreaPart& part) {
  const AxisShares& column_axis = sharp_cache.column_shares;
  const AxisShares& row_axis = sharp_cache.row_shares;
  const bool inside_one_row = row_axis.begin[y + 1] - row_axis.begin[y] == 1;
  if (inside_one_row && width <= column_axis.to_size) {
    const int32_t row = row_axis.shares[static_cast<size_t>(row_axis.begin[y])].from;
    blend_inside_row(frame + static_cast<ptrdiff_t>(row) * width, width, part);
    return;
  }
  const AreaShare* rows = row_axis.shares.data();
  const int32_t row_begin = row_axis.begin[y], row_end = row_axis.begin[y + 1];
  const int32_t first = column_axis.shares[static_cast<size_t>(column_axis.begin[part.x])].from;
  const int32_t last =
      column_axis.shares[static_cast<size_t>(column_axis.begin[part.x + part.width] - 1)].from;
  uint32_t* column_sums = sharp_cache.column_sums.data();
  for (int32_t s = first; s <= last; ++s) {
    uint32_t red = 0, green = 0, blue = 0;
    for (int32_t k = row_begin; k < row_end; ++k) {
      const uint32_t p = frame[static_cast<ptrdiff_t>(rows[k].from) * width + s];
      const uint32_t share = static_cast<uint32_t>(rows[k].share);
      red += share * ((p >> 16) & 0xFF);
      green += share * ((p >> 8) & 0xFF);
      blue += share * (p & 0xFF);
    }
    uint32_t* sums = column_sums + 3 * static_cast<size_t>(s);
    sums[0] = red;
    sums[1] = green;
    sums[2] = blue;
  }
  // Each target pixel's weights add up to width * height: the mean is the sum
  // over that, rounded to the nearest, halves up.
  const uint64_t whole = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  const Divider divide(2 * whole);
  const AreaShare* columns = column_axis.shares.data();
  uint32_t* out = sharp_cache.blended_row.data();
  for (int32_t x = part.x; x < part.x + part.width; ++x) {
    uint64_t red = 0, green = 0, blue = 0;
    for (int32_t k = column_axis.begin[x]; k < column_axis.begin[x + 1]; ++k) {
      const uint32_t* sums = column_sums + 3 * static_cast<size_t>(columns[k].from);
      const uint64_t share = static_cast<uint64_t>(columns[k].share);
      red += share * sums[0];
      green += share * sums[1];
      blue += share * sums[2];
    }
    out[x - part.x] = (divide(2 * red + whole) << 16) | (divide(2 * green + whole) << 8) |
                      divide(2 * blue + whole);
  }
}

// Which frame rows changed (every row where `changed` is nullptr).
void note_changed_rows(int32_t height, const ChangedColumns* changed) {
  std::vector<uint8_t>& row_changed = sharp_cache.row_changed;
  row_changed.assign(static_cast<size_t>(height), 1);
  if (changed == nullptr) return;
  for (size_t t = 0; t < static_cast<size_t>(height); ++t)
    row_changed[t] = changed->row_start[t] < changed->row_start[t + 1];
}

// ---------------------------------------------------------------------------
// The faster path, for a picture made larger on both axes. A target pixel is
// at most two frame rows' two neighbouring pixels weighted, so the area mean
// takes one of four forms, all with the same bytes as the general formula
// (a common factor of the sum and its divisor changes no rounding):
//   inside one frame column and one frame row: that frame pixel, copied;
//   inside one frame column, across two rows: the two pixels of that column
//     blended by the row shares alone;
//   across two columns: blended by the column shares (and the row shares).
// At 2.25 times, two target columns in three and two rows in three lie
// inside one frame pixel. So a target row is made of a row of pixels made
// once for each frame column (the frame row's, or two frame rows' blended)
// and one for each boundary column (blended across), converted to the
// target's format; each target column then copies its one, as nearest
// neighbour copies a frame pixel. Inside one frame row the target rows
// repeat, copied from the row above.

int32_t common_factor(int32_t a, int32_t b) {
  while (b != 0) {
    const int32_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

// Target pixels part_first .. part_first + part_count - 1 of the axis.
void map_larger_axis(LargerAxis* axis, int32_t from_size, int32_t to_size, int32_t part_first,
                     int32_t part_count) {
  const int32_t key[4] = {from_size, to_size, part_first, part_count};
  if (std::equal(key, key + 4, axis->made_for)) return;
  const int32_t factor = common_factor(from_size, to_size);
  axis->share_total = from_size / factor;
  const size_t count = static_cast<size_t>(part_count);
  axis->first.resize(count);
  axis->next.resize(count);
  axis->near_share.resize(count);
  axis->far_share.resize(count);
  AreaShare shares[3];
  for (size_t i = 0; i < count; ++i) {
    const int32_t n = area_shares(part_first + static_cast<int32_t>(i), from_size, to_size, shares);
    axis->first[i] = shares[0].from;
    axis->near_share[i] = static_cast<uint32_t>(shares[0].share / factor);
    axis->next[i] = n > 1 ? shares[1].from : shares[0].from;
    axis->far_share[i] = n > 1 ? static_cast<uint32_t>(shares[1].share / factor) : 0;
  }
  axis->share_lanes.resize(8 * count);
  for (size_t i = 0; i < 8 * count; ++i)
    axis->share_lanes[i] = static_cast<uint16_t>(i % 8 < 4 ? axis->near_share[i / 8]
                                                            : axis->far_share[i / 8]);
  std::copy(key, key + 4, axis->made_for);
}

// The part's target columns (sharp_cache.columns, made already) split into
// those inside one frame column and the boundary columns.
void split_columns(int32_t from_width, int32_t to_width, int32_t part_first, int32_t part_count) {
  SharpCache& c = sharp_cache;
  const int32_t key[4] = {from_width, to_width, part_first, part_count};
  if (std::equal(key, key + 4, c.boundary_columns.made_for)) return;
  const LargerAxis& all = c.columns;
  LargerAxis& boundary = c.boundary_columns;
  boundary.share_total = all.share_total;
  boundary.first.clear();
  boundary.next.clear();
  boundary.near_share.clear();
  boundary.far_share.clear();
  boundary.share_lanes.clear();
  c.first_boundary_from.resize(static_cast<size_t>(part_count) + 1);
  c.column_source.resize(static_cast<size_t>(part_count));
  for (int32_t x = 0; x < part_count; ++x) {
    const size_t at = static_cast<size_t>(x);
    const int32_t k = static_cast<int32_t>(boundary.first.size());
    c.first_boundary_from[at] = k;
    if (all.far_share[at] == 0) {
      c.column_source[at] = all.first[at];
      continue;
    }
    c.column_source[at] = from_width + k;
    boundary.first.push_back(all.first[at]);
    boundary.next.push_back(all.next[at]);
    boundary.near_share.push_back(all.near_share[at]);
    boundary.far_share.push_back(all.far_share[at]);
    boundary.share_lanes.insert(boundary.share_lanes.end(), all.share_lanes.begin() + 8 * x,
                                all.share_lanes.begin() + 8 * (x + 1));
  }
  c.first_boundary_from[static_cast<size_t>(part_count)] =
      static_cast<int32_t>(boundary.first.size());
  std::copy(key, key + 4, boundary.made_for);
}

// q = (2 n + whole) / (2 whole) rounded down, for every sum n a target pixel
// can have (up to 255 whole): m * scale >> shift, m = 2 n + whole, with the
// reciprocal rounded up is exact for every m below 2^bits where shift is at
// least bits + log2(2 whole).
struct Rounding {
  uint32_t whole;
  uint64_t scale;
  int32_t shift;
};

Rounding rounding_for(uint32_t whole, int32_t least_shift) {
  const uint64_t divisor = 2 * static_cast<uint64_t>(whole);
  int32_t bits = 0;
  while ((uint64_t{1} << bits) <= 511 * static_cast<uint64_t>(whole)) ++bits;
  int32_t shift = bits;
  while ((uint64_t{1} << (shift - bits)) < divisor || shift < least_shift) ++shift;
  const uint64_t scale = ((uint64_t{1} << shift) + divisor - 1) / divisor;
  return Rounding{whole, scale, shift};
}

// Whether a rounding works in 16-bit lanes: the high half of the product,
// then the rest of the shift.
bool fits_sixteen(const Rounding& rounding) {
  return rounding.whole <= 128 && rounding.scale < 65536 && rounding.shift < 32;
}

// Frame row t's changed spans (the whole row where `changed` is nullptr).
struct SpanList {
  const ColumnSpan* first;
  const ColumnSpan* past_last;
};
SpanList spans_of_row(const ChangedColumns* changed, const ColumnSpan* whole_row, int32_t t) {
  if (changed == nullptr) return SpanList{whole_row, whole_row + 1};
  const ColumnSpan* spans = changed->spans.data();
  return SpanList{spans + changed->row_start[static_cast<size_t>(t)],
                  spans + changed->row_start[static_cast<size_t>(t) + 1]};
}

// Two frame rows' spans together, left to right, into row_changes: spans
// that overlap or touch become one.
void merge_spans(SpanList a, SpanList b) {
  std::vector<ColumnSpan>& out = sharp_cache.row_changes;
  out.clear();
  while (a.first != a.past_last || b.first != b.past_last) {
    const bool from_a =
        b.first == b.past_last || (a.first != a.past_last && a.first->first <= b.first->first);
    const ColumnSpan next = from_a ? *a.first++ : *b.first++;
    if (!out.empty() && next.first <= out.back().last + 1)
      out.back().last = std::max(out.back().last, next.last);
    else
      out.push_back(next);
  }
}

// The target columns of the part, [*begin, *end), whose frame columns (the
// first and the next one covered) meet columns first..last: both lists rise
// from left to right.
void columns_over(int32_t first, int32_t last, size_t* begin, size_t* end) {
  const std::vector<int32_t>& firsts = sharp_cache.columns.first;
  const std::vector<int32_t>& nexts = sharp_cache.columns.next;
  *begin = static_cast<size_t>(std::lower_bound(nexts.begin(), nexts.end(), first) - nexts.begin());
  *end = static_cast<size_t>(std::upper_bound(firsts.begin(), firsts.end(), last) - firsts.begin());
}

// Frame columns first .. last of the two frame rows into mixed_row, mixed by
// their shares (which add up to the rows' share total, at most 128, so that
// every lane fits 16 bits).
void mix_rows(const uint32_t* upper, uint16_t upper_share, const uint32_t* lower,
              uint16_t lower_share, int32_t first, int32_t last) {
  uint16_t* out = sharp_cache.mixed_row.data();
  int32_t s = first;
#if QVX_SHARP_SSE2
  const __m128i zero = _mm_setzero_si128();
  const __m128i up = _mm_set1_epi16(static_cast<int16_t>(upper_share));
  const __m128i low = _mm_set1_epi16(static_cast<int16_t>(lower_share));
  for (; s + 4 <= last + 1; s += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(upper + s));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lower + s));
    const __m128i left = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), up),
                                       _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), low));
    const __m128i right = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), up),
                                        _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), low));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * s), left);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4 * s + 8), right);
  }
#endif
  for (; s <= last; ++s)
    for (int32_t lane = 0; lane < 4; ++lane)
      out[4 * s + lane] = static_cast<uint16_t>(upper_share * ((upper[s] >> 8 * lane) & 0xFF) +
                                                lower_share * ((lower[s] >> 8 * lane) & 0xFF));
}

// Frame columns first .. last of one frame row's colours (the unused byte
// cleared) into row_pixels.
void copy_colours(const uint32_t* row, int32_t first, int32_t last) {
  uint32_t* out = sharp_cache.row_pixels.data();
  for (int32_t s = first; s <= last; ++s) out[s] = row[s] & 0xFFFFFF;
}

// Frame columns first .. last of mixed_row rounded by `rounding` (for the
// rows' share total) into row_pixels: the pixels of a target row across
// two frame rows where it lies inside one frame column.
void round_mixed(const Rounding& rounding, int32_t first, int32_t last) {
  const uint16_t* mixed = sharp_cache.mixed_row.data();
  uint32_t* out = sharp_cache.row_pixels.data();
  const int32_t shift = rounding.shift - 16;
  int32_t s = first;
#if QVX_SHARP_SSE2
  const __m128i scale = _mm_set1_epi16(static_cast<int16_t>(rounding.scale));
  const __m128i whole = _mm_set1_epi16(static_cast<int16_t>(rounding.whole));
  const __m128i shift_by = _mm_cvtsi32_si128(shift);
  const __m128i colour = _mm_set1_epi32(0xFFFFFF);
  const auto rounded = [&](const uint16_t* at) {
    const __m128i m = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    return _mm_srl_epi16(_mm_mulhi_epu16(_mm_add_epi16(_mm_add_epi16(m, m), whole), scale),
                         shift_by);
  };
  for (; s + 4 <= last + 1; s += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + s),
                     _mm_and_si128(_mm_packus_epi16(rounded(mixed + 4 * s),
                                                    rounded(mixed + 4 * s + 8)),
                                   colour));
#endif
  for (; s <= last; ++s) {
    uint32_t pixel = 0;
    for (int32_t lane = 0; lane < 3; ++lane) {
      const uint16_t m = static_cast<uint16_t>(2 * mixed[4 * s + lane] + rounding.whole);
      pixel |= ((uint32_t{m} * static_cast<uint32_t>(rounding.scale)) >> 16 >> shift) << 8 * lane;
    }
    out[s] = pixel;
  }
}

// The same where the shares pass 16 bits: straight from the two frame rows,
// in 64-bit products.
void blend_rows(const uint32_t* upper, uint32_t upper_share, const uint32_t* lower,
                uint32_t lower_share, const Rounding& rounding, int32_t first, int32_t last) {
  uint32_t* out = sharp_cache.row_pixels.data();
  for (int32_t s = first; s <= last; ++s) {
    uint32_t pixel = 0;
    for (int32_t shift = 0; shift <= 16; shift += 8) {
      const uint64_t m = 2 * (uint64_t{upper_share} * ((upper[s] >> shift) & 0xFF) +
                              uint64_t{lower_share} * ((lower[s] >> shift) & 0xFF)) +
                         rounding.whole;
      pixel |= static_cast<uint32_t>((m * rounding.scale) >> rounding.shift) << shift;
    }
    out[s] = pixel;
  }
}

// Boundary columns begin .. end - 1 into `out` from the mixed row:
// each weights its two neighbouring mixed pixels by its column shares and
// rounds, taking the high half of the product, then the rest of the shift.
// A boundary column's second frame pixel is first + 1, so with SSE2 one load
// takes both.
void blend_mixed(const Rounding& rounding, size_t begin, size_t end, uint32_t* out) {
  const LargerAxis& axis = sharp_cache.boundary_columns;
  const uint16_t* mixed = sharp_cache.mixed_row.data();
  const int32_t* first = axis.first.data();
  const uint16_t* shares = axis.share_lanes.data();
  const int32_t shift = rounding.shift - 16;
  size_t x = begin;
#if QVX_SHARP_SSE2
  const auto weighted = [&](size_t at) {
    return _mm_mullo_epi16(
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(mixed + 4 * first[at])),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(shares + 8 * at)));
  };
  const __m128i scale = _mm_set1_epi16(static_cast<int16_t>(rounding.scale));
  const __m128i whole = _mm_set1_epi16(static_cast<int16_t>(rounding.whole));
  const __m128i shift_by = _mm_cvtsi32_si128(shift);
  const __m128i colour = _mm_set1_epi32(0xFFFFFF);
  // Two pixels' lanes summed and rounded: four 16-bit results each.
  const auto rounded = [&](size_t at) {
    const __m128i a = weighted(at), b = weighted(at + 1);
    const __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
    const __m128i m = _mm_add_epi16(_mm_add_epi16(sum, sum), whole);
    return _mm_srl_epi16(_mm_mulhi_epu16(m, scale), shift_by);
  };
  for (; x + 4 <= end; x += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_and_si128(_mm_packus_epi16(rounded(x), rounded(x + 2)), colour));
  for (; x + 2 <= end; x += 2) {
    const __m128i q = rounded(x);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x),
                     _mm_and_si128(_mm_packus_epi16(q, q), colour));
  }
#endif
  const int32_t* next = axis.next.data();
  for (; x < end; ++x) {
    uint32_t pixel = 0;
    for (int32_t lane = 0; lane < 3; ++lane) {
      const uint16_t sum = static_cast<uint16_t>(shares[8 * x] * mixed[4 * first[x] + lane] +
                                                 shares[8 * x + 4] * mixed[4 * next[x] + lane]);
      const uint16_t m = static_cast<uint16_t>(2 * sum + rounding.whole);
      pixel |= ((uint32_t{m} * static_cast<uint32_t>(rounding.scale)) >> 16 >> shift) << 8 * lane;
    }
    out[x] = pixel;
  }
}

// Frame row `row`'s sums over boundary columns begin .. end - 1, kept unless
// `keep`'s are held in the other slot, and never in `in_use` (the other
// row's sums, just taken: both slots may hold one row, for other columns).
const RowSums& sums_of_row(const uint32_t* frame, int32_t width, int32_t row, int32_t keep,
                           const RowSums* in_use, size_t begin, size_t end) {
  RowSums* row_sums = sharp_cache.row_sums;
  for (int32_t k = 0; k < 2; ++k)
    if (row_sums[k].row == row && row_sums[k].begin <= begin && end <= row_sums[k].end)
      return row_sums[k];
  int32_t slot = row_sums[1].row == row || row_sums[0].row == keep ? 1 : 0;
  if (row_sums + slot == in_use) slot = 1 - slot;
  RowSums& sums = row_sums[slot];
  const LargerAxis& axis = sharp_cache.boundary_columns;
  const size_t count = axis.first.size();
  sums.red.resize(count);
  sums.green.resize(count);
  sums.blue.resize(count);
  const uint32_t* source = frame + static_cast<ptrdiff_t>(row) * width;
  for (size_t x = begin; x < end; ++x) {
    const uint32_t a = source[axis.first[x]];
    const uint32_t b = source[axis.next[x]];
    const uint32_t near = axis.near_share[x], far = axis.far_share[x];
    sums.red[x] = near * ((a >> 16) & 0xFF) + far * ((b >> 16) & 0xFF);
    sums.green[x] = near * ((a >> 8) & 0xFF) + far * ((b >> 8) & 0xFF);
    sums.blue[x] = near * (a & 0xFF) + far * (b & 0xFF);
  }
  sums.row = row;
  sums.begin = begin;
  sums.end = end;
  return sums;
}

// Boundary columns begin .. end - 1 into `out`: the two frame
// rows' sums weighted and rounded, in `Wide` arithmetic (32 bits where every
// product fits, so that more pixels go through at once; else 64).
template <typename Wide>
void blend_sums(const RowSums& upper, uint32_t upper_share, const RowSums& lower,
                uint32_t lower_share, const Rounding& rounding, size_t begin, size_t end,
                uint32_t* out) {
  const uint32_t* red_a = upper.red.data();
  const uint32_t* green_a = upper.green.data();
  const uint32_t* blue_a = upper.blue.data();
  const uint32_t* red_b = lower.red.data();
  const uint32_t* green_b = lower.green.data();
  const uint32_t* blue_b = lower.blue.data();
  const Wide scale = static_cast<Wide>(rounding.scale);
  const int32_t shift = rounding.shift;
  const uint32_t whole = rounding.whole;
  for (size_t x = begin; x < end; ++x) {
    const Wide red = 2 * (upper_share * red_a[x] + lower_share * red_b[x]) + whole;
    const Wide green = 2 * (upper_share * green_a[x] + lower_share * green_b[x]) + whole;
    const Wide blue = 2 * (upper_share * blue_a[x] + lower_share * blue_b[x]) + whole;
    out[x] = static_cast<uint32_t>(((red * scale) >> shift) << 16 |
                                   ((green * scale) >> shift) << 8 | ((blue * scale) >> shift));
  }
}

// Target columns begin .. end - 1 of the part onto a target row (`row` at
// the part's left edge), each the pixel of `bytes` bytes in `from` that
// column_source gives it.
template <int32_t bytes>
void write_columns(const uint8_t* from, uint8_t* row, size_t begin, size_t end) {
  const int32_t* source = sharp_cache.column_source.data();
  size_t x = begin;
#if QVX_SHARP_SSE2
  // Four-byte pixels four at a time, one 16-byte store: the target is far
  // from the cache, and fewer, wider stores wait for it less.
  if constexpr (bytes == 4) {
    const int32_t* pixels = reinterpret_cast<const int32_t*>(from);
    for (; x + 4 <= end; x += 4) {
      const __m128i a = _mm_unpacklo_epi32(_mm_cvtsi32_si128(pixels[source[x]]),
                                           _mm_cvtsi32_si128(pixels[source[x + 1]]));
      const __m128i b = _mm_unpacklo_epi32(_mm_cvtsi32_si128(pixels[source[x + 2]]),
                                           _mm_cvtsi32_si128(pixels[source[x + 3]]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + 4 * x), _mm_unpacklo_epi64(a, b));
    }
  }
#endif
  for (; x < end; ++x)
    std::memcpy(row + bytes * x, from + bytes * static_cast<size_t>(source[x]), bytes);
}

WrittenBands sharp_scale_larger(const uint32_t* frame, int32_t width, int32_t height,
                                RowConverter converter, int32_t bytes_per_pixel,
                                const PixelArea& to, const AreaPart& part,
                                const ChangedColumns* changed) {
  SharpCache& c = sharp_cache;
  WrittenBands written{};
  map_larger_axis(&c.columns, width, to.width, part.x, part.width);
  map_larger_axis(&c.rows, height, to.height, part.y, part.height);
  split_columns(width, to.width, part.x, part.width);
  const LargerAxis& rows = c.rows;
  const uint32_t row_total = static_cast<uint32_t>(rows.share_total);
  const uint32_t whole = static_cast<uint32_t>(c.columns.share_total) * row_total;
  const Rounding rounding = rounding_for(whole, 0), rounding_16 = rounding_for(whole, 16);
  const Rounding row_rounding = rounding_for(row_total, 0);
  const Rounding row_rounding_16 = rounding_for(row_total, 16);
  // The 16-bit lanes where every sum fits them (the whole up to 128, as at
  // 2.25 and 1.6 times): two frame rows mixed first, in mixed_row, then
  // rounded or blended across. Else 32-bit sums of each frame row.
  const bool sixteen = c.columns.share_total * 255 < 65536 && fits_sixteen(rounding_16) &&
                       fits_sixteen(row_rounding_16);
  // Every rounded sum is below 512 whole: its product with the scale fits
  // 32 bits where the whole is small (16 at 2.25 times).
  const bool narrow = 512 * uint64_t{rounding.whole} * rounding.scale < (uint64_t{1} << 32);
  const size_t bytes = static_cast<size_t>(bytes_per_pixel);
  const bool frame_format = converter == convert_row_xrgb32;
  const size_t boundary_count = c.boundary_columns.first.size();
  c.row_pixels.resize(static_cast<size_t>(width) + boundary_count);
  c.row_converted.resize((static_cast<size_t>(width) + boundary_count) * bytes);
  uint32_t* boundary_pixels = c.row_pixels.data() + width;
  c.mixed_row.assign(4 * (static_cast<size_t>(width) + 1), 0);
  const ColumnSpan whole_row{0, width - 1};
  // The frame has changed since the last call: no row's sums are kept.
  c.row_sums[0].row = c.row_sums[1].row = -1;
  bool above_written = false;  // the target row above was written in this call
  for (int32_t i = 0; i < part.height; ++i) {
    const size_t at = static_cast<size_t>(i);
    const int32_t upper = rows.first[at], lower = rows.next[at];
    const int32_t y = part.y + i;
    uint8_t* row = to.pixels + static_cast<ptrdiff_t>(y) * to.pitch + part.x * bytes_per_pixel;
    const uint32_t near = rows.near_share[at], far = rows.far_share[at];
    // Inside a frame row the target rows repeat (and so do their changed
    // columns): copied from the row above.
    if (above_written && far == 0 && rows.far_share[at - 1] == 0 && rows.first[at - 1] == upper) {
      for (const auto& [begin, end] : c.row_ranges) {
        std::memcpy(row + begin * bytes, row + begin * bytes - to.pitch, (end - begin) * bytes);
        note_written(&written, y, part.x + static_cast<int32_t>(begin),
                     static_cast<int32_t>(end - begin));
      }
      continue;
    }
    // Only the target columns over what changed in either frame row: the
    // others hold what the same frame pixels gave last time. Ranges whose
    // ends meet (a boundary column over both) become one.
    const SpanList upper_spans = spans_of_row(changed, &whole_row, upper);
    merge_spans(upper_spans, upper == lower ? SpanList{nullptr, nullptr}
                                            : spans_of_row(changed, &whole_row, lower));
    c.row_ranges.clear();
    for (const ColumnSpan& span : c.row_changes) {
      size_t begin = 0, end = 0;
      columns_over(span.first, span.last, &begin, &end);
      if (begin >= end) continue;
      if (!c.row_ranges.empty() && begin <= c.row_ranges.back().second)
        c.row_ranges.back().second = std::max(c.row_ranges.back().second, end);
      else
        c.row_ranges.emplace_back(begin, end);
    }
    above_written = !c.row_ranges.empty();
    const uint32_t* upper_row = frame + static_cast<ptrdiff_t>(upper) * width;
    const uint32_t* lower_row = frame + static_cast<ptrdiff_t>(lower) * width;
    for (const auto& [begin, end] : c.row_ranges) {
      note_written(&written, y, part.x + static_cast<int32_t>(begin),
                   static_cast<int32_t>(end - begin));
      const int32_t first_column = c.columns.first[begin], last_column = c.columns.next[end - 1];
      const int32_t boundary_begin = c.first_boundary_from[begin];
      const int32_t boundary_end = c.first_boundary_from[end];
      const bool inside_columns = end - begin > static_cast<size_t>(boundary_end - boundary_begin);
      if (sixteen && (far != 0 || boundary_begin < boundary_end))
        mix_rows(upper_row, static_cast<uint16_t>(near), lower_row, static_cast<uint16_t>(far),
                 first_column, last_column);
      if (inside_columns) {
        if (far == 0)
          copy_colours(upper_row, first_column, last_column);
        else if (sixteen)
          round_mixed(row_rounding_16, first_column, last_column);
        else
          blend_rows(upper_row, near, lower_row, far, row_rounding, first_column, last_column);
      }
      const size_t b = static_cast<size_t>(boundary_begin), e = static_cast<size_t>(boundary_end);
      if (b < e) {
        if (sixteen) {
          blend_mixed(rounding_16, b, e, boundary_pixels);
        } else {
          const RowSums& upper_sums = sums_of_row(frame, width, upper, lower, nullptr, b, e);
          const RowSums& lower_sums = sums_of_row(frame, width, lower, upper, &upper_sums, b, e);
          (narrow ? blend_sums<uint32_t> : blend_sums<uint64_t>)(upper_sums, near, lower_sums,
                                                                 far, rounding, b, e,
                                                                 boundary_pixels);
        }
      }
      const uint8_t* from = reinterpret_cast<const uint8_t*>(c.row_pixels.data());
      if (!frame_format) {
        uint8_t* converted = c.row_converted.data();
        if (inside_columns)
          converter(c.row_pixels.data() + first_column,
                    converted + static_cast<size_t>(first_column) * bytes,
                    static_cast<uint32_t>(last_column + 1 - first_column));
        if (b < e)
          converter(boundary_pixels + b, converted + (static_cast<size_t>(width) + b) * bytes,
                    static_cast<uint32_t>(e - b));
        from = converted;
      }
      switch (bytes_per_pixel) {
        case 4:
          write_columns<4>(from, row, begin, end);
          break;
        case 3:
          write_columns<3>(from, row, begin, end);
          break;
        default:
          write_columns<2>(from, row, begin, end);
      }
    }
  }
  return written;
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
                               const PixelArea& to, const AreaPart& part,
                               const ChangedColumns* changed) {
  if (to.width >= width && to.height >= height && part.width > 0 && part.height > 0)
    return sharp_scale_larger(frame, width, height, converter, bytes_per_pixel, to, part, changed);
  return sharp_scale_frame_plain(frame, width, height, converter, bytes_per_pixel, to, part,
                                 changed);
}

WrittenBands sharp_scale_frame_plain(const uint32_t* frame, int32_t width, int32_t height,
                                     RowConverter converter, int32_t bytes_per_pixel,
                                     const PixelArea& to, const AreaPart& part,
                                     const ChangedColumns* changes) {
  WrittenBands written{};
  if (part.width <= 0 || part.height <= 0) return written;
  SharpCache& c = sharp_cache;
  map_axis(&c.column_shares, width, to.width);
  map_axis(&c.row_shares, height, to.height);
  c.column_sums.resize(3 * static_cast<size_t>(width));
  c.blended_row.resize(static_cast<size_t>(part.width));
  note_changed_rows(height, changes);
  const size_t row_bytes = static_cast<size_t>(part.width) * static_cast<size_t>(bytes_per_pixel);
  bool above_written = false;  // the target row above was written in this call
  for (int32_t y = part.y; y < part.y + part.height; ++y) {
    bool changed = false;
    for (int32_t k = c.row_shares.begin[y]; k < c.row_shares.begin[y + 1]; ++k)
      changed = changed || c.row_changed[static_cast<size_t>(c.row_shares.shares[k].from)] != 0;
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
      converter(c.blended_row.data(), row, static_cast<uint32_t>(part.width));
    }
    note_written(&written, y, part.x, part.width);
    above_written = true;
  }
  return written;
}
