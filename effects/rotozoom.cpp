#include "effects/rotozoom.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "assets/data_format.h"
#include "assets/frame_area.h"
#include "assets/frame_drawn.h"
#include "assets/images.h"
#include "effects/animation.h"
#include "effects/key_spans.h"
#include "effects/trig_tables.h"

// The Background never changes during the show, so its holes are mapped
// once (effects/key_spans.h): the upper band is drawn span by span and the
// composite copies the picture between the spans, with no key test per pixel.
// The runs are drawn eight pixels a step with SSE2 (every x86-64), and where
// the texture has at most 256 colours (as the data file's has) they read it
// as a byte a texel and a table of its colours: a quarter of the texture's
// memory, which has left the caches in the wait between two frames. Both
// give the same pixels as the plain per-pixel loops below; building with
// QVX_PLAIN_PIXELS defined keeps the plain loops alone.
#if defined(QVX_PLAIN_PIXELS)
#define QVX_KEY_SPANS 0
#else
#define QVX_KEY_SPANS 1
#endif
#if defined(__SSE2__) && !defined(QVX_PLAIN_PIXELS)
#define QVX_ROTOZOOM_SSE2 1
#include <emmintrin.h>
#endif

// Rotozoom state; the composite resets the origin after every frame step.
uint32_t roto_origin_u = 0;
uint32_t roto_origin_v = 0;
uint32_t roto_zoom = 0;
int32_t roto_zoom_step = 0;
uint8_t roto_angle = 0;
int32_t roto_angle_step = 0;

namespace {

constexpr int32_t upper_band_rows = 180;  // screen rows 0-179, drawn at key pixels only
constexpr int32_t lower_band_top = 420;   // screen rows 420-479, drawn at every pixel

// The Texture as index_texture found it: each texel's colour as an index
// into texture_colours, where texture_indexed.
uint8_t texture_indices[texture_size * texture_size];
uint32_t texture_colours[256];
bool texture_indexed = false;

// A table entry times the zoom as a 32-bit signed product, shifted right by
// 8; wider bits never reach a texel, so the wrap-around is harmless.
uint32_t zoomed_step(int32_t table_entry, uint32_t zoom) {
  const auto product = static_cast<int32_t>(static_cast<uint32_t>(table_entry) * zoom);
  return static_cast<uint32_t>(product >> 8);
}

// Bits 8-15 of u pick the texture row, bits 8-15 of v the column.
uint32_t texel_at(uint32_t u, uint32_t v) { return Texture[(u & 0xFF00) | ((v >> 8) & 0xFF)]; }

// `count` pixels of a screen row: u and v start one step left of out[0];
// with a key row, only key pixels are written (the texel is fetched only there).
[[maybe_unused]] void draw_run_plain(uint32_t* out, const uint32_t* key_row, uint32_t u, uint32_t v,
                                     uint32_t du_x, uint32_t dv_x, int32_t count) {
  for (int32_t x = 0; x < count; ++x) {
    u += du_x;
    v += dv_x;
    if (key_row == nullptr || is_key_pixel(key_row[x])) out[x] = texel_at(u, v);
  }
}

#if QVX_ROTOZOOM_SSE2
// Texel `index` (row * 256 + column), from the byte a texel where there is one.
template <bool indexed>
uint32_t texel_of(int32_t index) {
  if constexpr (indexed) return texture_colours[texture_indices[index]];
  return Texture[index];
}

// Eight pixels a step. Only bits 8-15 of u and v reach a texel and carries run
// upwards only, so 16-bit lanes holding their low halves are enough: lane k
// holds u and v of pixel x + k, and each step adds eight times du_x and dv_x.
// The last step of a run that is no multiple of eight stores only its pixels.
template <bool indexed>
void draw_run_sse2(uint32_t* out, uint32_t u, uint32_t v, uint32_t du_x, uint32_t dv_x,
                   int32_t count) {
  const __m128i steps_to_lane = _mm_setr_epi16(1, 2, 3, 4, 5, 6, 7, 8);
  __m128i us =
      _mm_add_epi16(_mm_set1_epi16(static_cast<int16_t>(u)),
                    _mm_mullo_epi16(steps_to_lane, _mm_set1_epi16(static_cast<int16_t>(du_x))));
  __m128i vs =
      _mm_add_epi16(_mm_set1_epi16(static_cast<int16_t>(v)),
                    _mm_mullo_epi16(steps_to_lane, _mm_set1_epi16(static_cast<int16_t>(dv_x))));
  const __m128i step_u = _mm_set1_epi16(static_cast<int16_t>(8 * du_x));
  const __m128i step_v = _mm_set1_epi16(static_cast<int16_t>(8 * dv_x));
  const __m128i row_bits = _mm_set1_epi16(static_cast<int16_t>(0xFF00));
  alignas(16) uint16_t texel_index[8];
  for (int32_t x = 0; x < count; x += 8) {
    const __m128i index = _mm_or_si128(_mm_and_si128(us, row_bits), _mm_srli_epi16(vs, 8));
    if (count - x >= 8) {
      uint32_t* group = out + x;
      group[0] = texel_of<indexed>(_mm_extract_epi16(index, 0));
      group[1] = texel_of<indexed>(_mm_extract_epi16(index, 1));
      group[2] = texel_of<indexed>(_mm_extract_epi16(index, 2));
      group[3] = texel_of<indexed>(_mm_extract_epi16(index, 3));
      group[4] = texel_of<indexed>(_mm_extract_epi16(index, 4));
      group[5] = texel_of<indexed>(_mm_extract_epi16(index, 5));
      group[6] = texel_of<indexed>(_mm_extract_epi16(index, 6));
      group[7] = texel_of<indexed>(_mm_extract_epi16(index, 7));
    } else {
      _mm_store_si128(reinterpret_cast<__m128i*>(texel_index), index);
      for (int32_t k = 0; k < count - x; ++k) out[x + k] = texel_of<indexed>(texel_index[k]);
    }
    us = _mm_add_epi16(us, step_u);
    vs = _mm_add_epi16(vs, step_v);
  }
}
#endif

// Every pixel of a run.
void draw_run(uint32_t* out, uint32_t u, uint32_t v, uint32_t du_x, uint32_t dv_x, int32_t count) {
#if QVX_ROTOZOOM_SSE2
  if (texture_indexed)
    draw_run_sse2<true>(out, u, v, du_x, dv_x, count);
  else
    draw_run_sse2<false>(out, u, v, du_x, dv_x, count);
#else
  draw_run_plain(out, nullptr, u, v, du_x, dv_x, count);
#endif
}

// A row's key pixels only: the picture around the holes stays as it is. The
// holes are noted drawn.
void draw_keyed_row(int32_t y, uint32_t u, uint32_t v, uint32_t du_x, uint32_t dv_x) {
  uint32_t* out = Frame + y * frame_width;
#if QVX_KEY_SPANS
  const KeySpanRow holes = key_spans_in_row(y);
  for (const KeySpan& s : holes) {
    note_frame_row_drawn(y, s.first, s.end - 1);
    draw_run(out + s.first, u + s.first * du_x, v + s.first * dv_x, du_x, dv_x, s.end - s.first);
  }
#else
  note_frame_row_drawn(y, 0, frame_width - 1);
  draw_run_plain(out, Background + y * frame_width, u, v, du_x, dv_x, frame_width);
#endif
}

}  // namespace

void index_texture() {
  // Each colour's index, found through an open table twice as large as the
  // most colours can fill: slot_colour holds an index or -1.
  constexpr uint32_t slots = 512;
  int16_t slot_colour[slots];
  std::fill(std::begin(slot_colour), std::end(slot_colour), int16_t{-1});
  int16_t colours = 0;
  texture_indexed = false;
  for (int32_t i = 0; i < texture_size * texture_size; ++i) {
    const uint32_t texel = Texture[i];
    uint32_t slot = (texel * 2654435761u) >> 23;
    while (slot_colour[slot] >= 0 && texture_colours[slot_colour[slot]] != texel)
      slot = (slot + 1) % slots;
    if (slot_colour[slot] < 0) {
      if (colours == 256) return;  // more colours than a byte names: the texels as they stand
      texture_colours[colours] = texel;
      slot_colour[slot] = colours++;
    }
    texture_indices[i] = static_cast<uint8_t>(slot_colour[slot]);
  }
  texture_indexed = true;
}

void init_rotozoom_state() {
  roto_origin_u = 0x8000;
  roto_origin_v = 0;
  roto_zoom = 275;
  roto_zoom_step = -1;
  roto_angle = 0;
  roto_angle_step = 1;
}

namespace {

// The lower band everywhere, or, where the composite is to cover all but the
// holes before anything reads the Frame, only in its holes.
void draw_bands(uint32_t origin_u, uint32_t origin_v, uint32_t zoom, uint32_t angle,
                bool lower_band_whole) {
  snake_angle += 1;
  const uint32_t a = angle & 0xFF;
  const uint32_t du_x = zoomed_step(cos256[a], zoom);
  const uint32_t dv_x = zoomed_step(sin128[a], zoom);
  const uint32_t du_y = zoomed_step(cos256_shifted[a], zoom);
  const uint32_t dv_y = zoomed_step(sin256_shifted[a], zoom);
  // Row starts sit one step left of column 0, so that pixel (127, 128) samples the origin.
  uint32_t u_row = origin_u - 128 * du_y - 128 * du_x;
  uint32_t v_row = origin_v - 128 * dv_y - 128 * dv_x;

  for (int32_t y = 0; y < upper_band_rows; ++y) {
    draw_keyed_row(y, u_row, v_row, du_x, dv_x);
    u_row += du_y;
    v_row += dv_y;
  }

  // The lower band carries on the upper band's coordinates, as if it lay
  // directly below row 179: screen row 420 shows the texture plane's row 180.
  if (lower_band_whole)
    note_drawn_over(FrameArea{0, frame_width - 1, lower_band_top, frame_height - 1});
  for (int32_t y = lower_band_top; y < frame_height; ++y) {
    if (lower_band_whole)
      draw_run(Frame + y * frame_width, u_row, v_row, du_x, dv_x, frame_width);
    else
      draw_keyed_row(y, u_row, v_row, du_x, dv_x);
    u_row += du_y;
    v_row += dv_y;
  }
}

void advance_rotozoom() {
  roto_angle = static_cast<uint8_t>(roto_angle + roto_angle_step);
  roto_zoom += static_cast<uint32_t>(roto_zoom_step);
  if (roto_zoom < 150 || roto_zoom > 350) roto_zoom_step = -roto_zoom_step;
}

}  // namespace

void rotozoom_draw(uint32_t origin_u, uint32_t origin_v, uint32_t zoom, uint32_t angle) {
  draw_bands(origin_u, origin_v, zoom, angle, true);
}

void rotozoom_step() {
  rotozoom_draw(roto_origin_u, roto_origin_v, roto_zoom, roto_angle);
  advance_rotozoom();
}

void rotozoom_step_into_holes() {
  // The plain build keeps the whole lower band: it is the reference.
  draw_bands(roto_origin_u, roto_origin_v, roto_zoom, roto_angle, !QVX_KEY_SPANS);
  advance_rotozoom();
}

namespace {

// Copies the Background's pixels x0..x1 of row y that are not holes.
void lay_row(int32_t y, int32_t x0, int32_t x1) {
  note_frame_row_drawn(y, x0, x1);
  uint32_t* out = Frame + y * frame_width;
  const uint32_t* picture = Background + y * frame_width;
#if QVX_KEY_SPANS
  int32_t from = x0;
  for (const KeySpan& s : key_spans_in_row(y)) {
    if (s.first > x1) break;
    if (s.end <= from) continue;
    if (s.first > from)
      std::memcpy(out + from, picture + from, sizeof(uint32_t) * (s.first - from));
    from = s.end;
  }
  if (from <= x1) std::memcpy(out + from, picture + from, sizeof(uint32_t) * (x1 + 1 - from));
#else
  for (int32_t x = x0; x <= x1; ++x)
    if (!is_key_pixel(picture[x])) out[x] = picture[x];
#endif
}

void end_composite() {
  clear_drawn_over();
  roto_origin_u = 640;
  roto_origin_v = 480;
}

}  // namespace

void composite_background() {
  for (int32_t y = 0; y < frame_height; ++y) lay_row(y, 0, frame_width - 1);
  end_composite();
}

void composite_background_where_drawn() {
#if QVX_KEY_SPANS
  for (int32_t y = 0; y < frame_height; ++y) {
    const RowSpan drawn = drawn_over_in_row(y);
    if (drawn.first <= drawn.last) lay_row(y, drawn.first, drawn.last);
  }
  end_composite();
#else
  composite_background();  // the reference lays every pixel
#endif
}
