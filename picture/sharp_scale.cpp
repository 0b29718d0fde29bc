#include "picture/sharp_scale.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

// The 16-bit blend takes two target pixels a step with SSE2 (every x86-64),
// giving the same bytes as its plain loop; QVX_PLAIN_PIXELS keeps that alone.
#if defined(__SSE2__) && !defined(QVX_PLAIN_PIXELS)
#define QVX_SHARP_SSE2 1
#include <emmintrin.h>
#endif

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

// Which frame rows differ from `shown` (every row where it is nullptr), and
// `shown` brought up to date.
void note_changed_rows(const uint32_t* frame, int32_t width, int32_t height, uint32_t* shown) {
  row_changed.assign(static_cast<size_t>(height), 1);
  if (shown == nullptr) return;
  const size_t row_bytes = sizeof(uint32_t) * static_cast<size_t>(width);
  for (int32_t t = 0; t < height; ++t) {
    const uint32_t* now = frame + static_cast<ptrdiff_t>(t) * width;
    uint32_t* before = shown + static_cast<ptrdiff_t>(t) * width;
    row_changed[static_cast<size_t>(t)] = std::memcmp(before, now, row_bytes) != 0;
    if (row_changed[static_cast<size_t>(t)]) std::memcpy(before, now, row_bytes);
  }
}

// The picture made larger on both axes (the usual case: a frame on a larger
// screen) covers at most two frame pixels a target pixel on either axis, and
// its shares have a common factor: 640 onto 1440 gives shares of 160, 320,
// 480 or 640 of 640, that is 1 to 4 of 4. So each axis is kept as, for each target pixel, the
// first frame pixel it covers and the shares of it and of the next one, both
// divided by that factor ("units" in all). A target pixel is then at most
// two frame rows' two neighbouring pixels weighted, and one multiplication
// by an exact reciprocal rounds each channel: in 16-bit lanes where every
// sum fits them (mix_rows, blend_mixed), else in 32-bit sums of each frame
// row, channel by channel in separate arrays (sums_of_row).
struct LargerAxis {
  int32_t from_size = -1, to_size = -1, part_first = -1, part_count = -1;
  int32_t units = 1;
  std::vector<int32_t> first;           // the first frame pixel covered
  std::vector<int32_t> next;            // the one after it, or itself at the edge
  std::vector<uint32_t> near_share, far_share;  // in 1 / units of a target pixel
  // The same as eight 16-bit lanes a target pixel: the near share four
  // times, then the far one.
  std::vector<uint16_t> share_lanes;
};
LargerAxis larger_columns, larger_rows;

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
  if (axis->from_size == from_size && axis->to_size == to_size &&
      axis->part_first == part_first && axis->part_count == part_count)
    return;
  const int32_t factor = common_factor(from_size, to_size);
  axis->units = from_size / factor;
  axis->first.resize(static_cast<size_t>(part_count));
  axis->next.resize(static_cast<size_t>(part_count));
  axis->near_share.resize(static_cast<size_t>(part_count));
  axis->far_share.resize(static_cast<size_t>(part_count));
  AreaShare shares[3];
  for (int32_t i = 0; i < part_count; ++i) {
    const int32_t n = area_shares(part_first + i, from_size, to_size, shares);
    const size_t at = static_cast<size_t>(i);
    axis->first[at] = shares[0].from;
    axis->near_share[at] = static_cast<uint32_t>(shares[0].share / factor);
    axis->next[at] = n > 1 ? shares[1].from : shares[0].from;
    axis->far_share[at] = n > 1 ? static_cast<uint32_t>(shares[1].share / factor) : 0;
  }
  axis->share_lanes.resize(8 * static_cast<size_t>(part_count));
  for (size_t i = 0; i < 8 * static_cast<size_t>(part_count); ++i)
    axis->share_lanes[i] = static_cast<uint16_t>(
        i % 8 < 4 ? axis->near_share[i / 8] : axis->far_share[i / 8]);
  axis->from_size = from_size;
  axis->to_size = to_size;
  axis->part_first = part_first;
  axis->part_count = part_count;
}

// q = (2 n + whole) / (2 whole) rounded down, for every sum n a target pixel
// can have (up to 255 whole): m * scale >> shift, m = 2 n + whole, with the reciprocal
// rounded up is exact for every m below 2^bits where shift is at least
// bits + log2(2 whole).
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

// A frame row's horizontal sums over the target columns of the part, one
// array a channel; two kept, for the two frame rows a target row may cover.
struct RowSums {
  int32_t row = -1;
  size_t begin = 0, end = 0;  // the target columns (of the part) summed
  std::vector<uint32_t> red, green, blue;
};
RowSums row_sums[2];

// For each frame row, the first and last columns where it differs from
// `shown` (first past last where it does not).
std::vector<int32_t> change_first, change_last;

// Each frame row's changed columns (all where `shown` is nullptr), and
// `shown` brought up to date.
void note_changed_spans(const uint32_t* frame, int32_t width, int32_t height, uint32_t* shown) {
  change_first.assign(static_cast<size_t>(height), 0);
  change_last.assign(static_cast<size_t>(height), width - 1);
  if (shown == nullptr) return;
  for (int32_t t = 0; t < height; ++t) {
    int32_t* first = &change_first[static_cast<size_t>(t)];
    int32_t* last = &change_last[static_cast<size_t>(t)];
    if (!find_changes(frame + static_cast<ptrdiff_t>(t) * width,
                      shown + static_cast<ptrdiff_t>(t) * width, width, first, last)) {
      *first = width;
      *last = -1;
    }
  }
}

// The target columns of the part, [*begin, *end), whose frame columns (the
// first and the next one covered) meet columns first..last: both lists rise
// from left to right.
void columns_over(int32_t first, int32_t last, size_t* begin, size_t* end) {
  const std::vector<int32_t>& firsts = larger_columns.first;
  const std::vector<int32_t>& nexts = larger_columns.next;
  *begin = static_cast<size_t>(std::lower_bound(nexts.begin(), nexts.end(), first) - nexts.begin());
  *end = static_cast<size_t>(std::upper_bound(firsts.begin(), firsts.end(), last) - firsts.begin());
}

// Frame row `row`'s sums over target columns begin .. end - 1 of the part,
// kept unless `keep`'s are held in the other slot.
const RowSums& sums_of_row(const uint32_t* frame, int32_t width, int32_t row, int32_t keep,
                           size_t begin, size_t end) {
  for (const RowSums& sums : row_sums)
    if (sums.row == row && sums.begin <= begin && end <= sums.end) return sums;
  RowSums& sums = row_sums[row_sums[1].row == row || row_sums[0].row == keep ? 1 : 0];
  const size_t count = larger_columns.first.size();
  sums.red.resize(count);
  sums.green.resize(count);
  sums.blue.resize(count);
  const uint32_t* source = frame + static_cast<ptrdiff_t>(row) * width;
  for (size_t x = begin; x < end; ++x) {
    const uint32_t a = source[larger_columns.first[x]];
    const uint32_t b = source[larger_columns.next[x]];
    const uint32_t near = larger_columns.near_share[x], far = larger_columns.far_share[x];
    sums.red[x] = near * ((a >> 16) & 0xFF) + far * ((b >> 16) & 0xFF);
    sums.green[x] = near * ((a >> 8) & 0xFF) + far * ((b >> 8) & 0xFF);
    sums.blue[x] = near * (a & 0xFF) + far * (b & 0xFF);
  }
  sums.row = row;
  sums.begin = begin;
  sums.end = end;
  return sums;
}

// Where every sum fits 16 bits (the whole up to 128, as at 2.25 and 1.6
// times) a target row is made the other way round: its two frame rows are
// mixed by their shares first, a frame pixel at a time in four 16-bit lanes
// (blue, green, red and the unused byte), then each target pixel weights
// its two neighbouring mixed pixels by their shares and rounds. The sums are
// the same, and so are the bytes, but nothing is read by index a channel at
// a time, and SSE2 takes two target pixels a step.
// Four lanes a frame column, and one column more, zero, which a target pixel
// at the right edge reads with its share of 0.
std::vector<uint16_t> mixed_row;

// Frame columns first .. last of the two frame rows, mixed.
void mix_rows(const uint32_t* upper, uint16_t upper_share, const uint32_t* lower,
              uint16_t lower_share, int32_t first, int32_t last) {
  uint16_t* out = mixed_row.data();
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

// Target columns begin .. end - 1 into blended_row from the mixed row: the
// rounding takes the high half of the product, then the rest of the shift.
// A target pixel's two frame pixels are neighbours (the second is
// first + 1, or has the share 0), so with SSE2 one load takes both.
void blend_mixed(const Rounding& rounding, size_t begin, size_t end) {
  const uint16_t* mixed = mixed_row.data();
  const int32_t* first = larger_columns.first.data();
  const uint16_t* shares = larger_columns.share_lanes.data();
  uint32_t* out = blended_row.data();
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
  for (; x + 2 <= end; x += 2) {
    const __m128i a = weighted(x), b = weighted(x + 1);
    const __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(a, b), _mm_unpackhi_epi64(a, b));
    const __m128i m = _mm_add_epi16(_mm_add_epi16(sum, sum), whole);
    const __m128i q = _mm_srl_epi16(_mm_mulhi_epu16(m, scale), shift_by);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out + x),
                     _mm_and_si128(_mm_packus_epi16(q, q), colour));
  }
#endif
  const int32_t* next = larger_columns.next.data();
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

// Target columns begin .. end - 1 of one target row into blended_row: the
// two frame rows' sums weighted and rounded, in `Wide` arithmetic (32 bits where every product fits, so that
// more pixels go through at once; else 64).
template <typename Wide>
void blend_larger_row(const RowSums& upper, uint32_t upper_share, const RowSums& lower,
                      uint32_t lower_share, const Rounding& rounding, size_t begin, size_t end) {
  const uint32_t* red_a = upper.red.data();
  const uint32_t* green_a = upper.green.data();
  const uint32_t* blue_a = upper.blue.data();
  const uint32_t* red_b = lower.red.data();
  const uint32_t* green_b = lower.green.data();
  const uint32_t* blue_b = lower.blue.data();
  uint32_t* out = blended_row.data();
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

WrittenBands sharp_scale_larger(const uint32_t* frame, int32_t width, int32_t height,
                                RowConverter converter, int32_t bytes_per_pixel,
                                const PixelArea& to, const AreaPart& part, uint32_t* shown) {
  WrittenBands written{};
  map_larger_axis(&larger_columns, width, to.width, part.x, part.width);
  map_larger_axis(&larger_rows, height, to.height, part.y, part.height);
  const uint32_t whole =
      static_cast<uint32_t>(larger_columns.units) * static_cast<uint32_t>(larger_rows.units);
  const Rounding rounding = rounding_for(whole, 0);
  const Rounding rounding_16 = rounding_for(whole, 16);
  const bool sixteen = larger_columns.units * 255 < 65536 && whole <= 128 &&
                       rounding_16.scale < 65536 && rounding_16.shift < 32;
  // Every rounded sum is below 512 whole: its product with the scale fits
  // 32 bits where the whole is small (16 at 2.25 times).
  const bool narrow = 512 * uint64_t{rounding.whole} * rounding.scale < (uint64_t{1} << 32);
  blended_row.resize(static_cast<size_t>(part.width));
  mixed_row.assign(4 * (static_cast<size_t>(width) + 1), 0);
  note_changed_spans(frame, width, height, shown);
  // The frame has changed since the last call: no row's sums are kept.
  row_sums[0].row = row_sums[1].row = -1;
  bool above_written = false;  // the target row above was written in this call
  for (int32_t i = 0; i < part.height; ++i) {
    const size_t at = static_cast<size_t>(i);
    const int32_t upper = larger_rows.first[at], lower = larger_rows.next[at];
    // Only the target columns over what changed in either frame row: the
    // others hold what the same frame pixels gave last time.
    const int32_t first = std::min(change_first[static_cast<size_t>(upper)],
                                   change_first[static_cast<size_t>(lower)]);
    const int32_t last = std::max(change_last[static_cast<size_t>(upper)],
                                  change_last[static_cast<size_t>(lower)]);
    size_t begin = 0, end = 0;
    if (first <= last) columns_over(first, last, &begin, &end);
    if (begin >= end) {
      above_written = false;
      continue;
    }
    const int32_t y = part.y + i;
    const int32_t x = static_cast<int32_t>(begin);
    const int32_t count = static_cast<int32_t>(end - begin);
    uint8_t* row = to.pixels + static_cast<ptrdiff_t>(y) * to.pitch + (part.x + x) * bytes_per_pixel;
    // Inside a frame row the target rows repeat (and so do their changed
    // columns): copied from the row above.
    if (above_written && larger_rows.far_share[at] == 0 && larger_rows.far_share[at - 1] == 0 &&
        larger_rows.first[at - 1] == upper) {
      std::memcpy(row, row - to.pitch, static_cast<size_t>(count) * bytes_per_pixel);
    } else {
      const uint32_t near = larger_rows.near_share[at], far = larger_rows.far_share[at];
      if (sixteen) {
        mix_rows(frame + static_cast<ptrdiff_t>(upper) * width, static_cast<uint16_t>(near),
                 frame + static_cast<ptrdiff_t>(lower) * width, static_cast<uint16_t>(far),
                 larger_columns.first[begin], larger_columns.next[end - 1]);
        blend_mixed(rounding_16, begin, end);
      } else {
        const RowSums& upper_sums = sums_of_row(frame, width, upper, lower, begin, end);
        const RowSums& lower_sums = sums_of_row(frame, width, lower, upper, begin, end);
        (narrow ? blend_larger_row<uint32_t> : blend_larger_row<uint64_t>)(
            upper_sums, near, lower_sums, far, rounding, begin, end);
      }
      converter(blended_row.data() + begin, row, static_cast<uint32_t>(count));
    }
    note_written(&written, y, part.x + x, count);
    above_written = true;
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
                               const PixelArea& to, const AreaPart& part, uint32_t* shown) {
  if (to.width >= width && to.height >= height && part.width > 0 && part.height > 0)
    return sharp_scale_larger(frame, width, height, converter, bytes_per_pixel, to, part, shown);
  return sharp_scale_frame_plain(frame, width, height, converter, bytes_per_pixel, to, part,
                                 shown);
}

WrittenBands sharp_scale_frame_plain(const uint32_t* frame, int32_t width, int32_t height,
                                     RowConverter converter, int32_t bytes_per_pixel,
                                     const PixelArea& to, const AreaPart& part, uint32_t* shown) {
  WrittenBands written{};
  if (part.width <= 0 || part.height <= 0) return written;
  map_axis(&column_shares, width, to.width);
  map_axis(&row_shares, height, to.height);
  column_sums.resize(3 * static_cast<size_t>(width));
  blended_row.resize(static_cast<size_t>(part.width));
  note_changed_rows(frame, width, height, shown);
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
