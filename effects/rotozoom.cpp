#include "effects/rotozoom.h"

#include "assets/data_format.h"
#include "assets/images.h"
#include "effects/animation.h"
#include "effects/trig_tables.h"

// The rows are drawn eight pixels a step with SSE2 (every x86-64), which gives
// the same pixels as the plain loops below; building with QVX_PLAIN_PIXELS
// defined keeps the plain loops alone.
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

bool is_key_pixel(uint32_t pixel) { return ((pixel >> 8) & 0xFF) == key_green; }

// A table entry times the zoom as a 32-bit signed product, shifted right by
// 8; wider bits never reach a texel, so the wrap-around is harmless.
uint32_t zoomed_step(int32_t table_entry, uint32_t zoom) {
  const auto product = static_cast<int32_t>(static_cast<uint32_t>(table_entry) * zoom);
  return static_cast<uint32_t>(product >> 8);
}

#if !QVX_ROTOZOOM_SSE2
// Bits 8-15 of u pick the texture row, bits 8-15 of v the column.
uint32_t texel_at(uint32_t u, uint32_t v) { return Texture[(u & 0xFF00) | ((v >> 8) & 0xFF)]; }

// One screen row: u and v start one step left of column 0; with a key row,
// only key pixels are written (the texel is fetched only there).
void draw_row_plain(uint32_t* out, const uint32_t* key_row, uint32_t u, uint32_t v, uint32_t du_x,
                    uint32_t dv_x) {
  for (int32_t x = 0; x < frame_width; ++x) {
    u += du_x;
    v += dv_x;
    if (key_row == nullptr || is_key_pixel(key_row[x])) out[x] = texel_at(u, v);
  }
}
#endif

#if QVX_ROTOZOOM_SSE2
static_assert(frame_width % 8 == 0);

// Eight pixels a step. Only bits 8-15 of u and v reach a texel and carries run
// upwards only, so 16-bit lanes holding their low halves are enough: lane k
// holds u and v of pixel x + k, and each step adds eight times du_x and dv_x.
void draw_row_sse2(uint32_t* out, const uint32_t* key_row, uint32_t u, uint32_t v, uint32_t du_x,
                   uint32_t dv_x) {
  alignas(16) uint16_t lane_u[8], lane_v[8];
  for (int32_t k = 0; k < 8; ++k) {
    u += du_x;
    v += dv_x;
    lane_u[k] = static_cast<uint16_t>(u);
    lane_v[k] = static_cast<uint16_t>(v);
  }
  __m128i us = _mm_load_si128(reinterpret_cast<const __m128i*>(lane_u));
  __m128i vs = _mm_load_si128(reinterpret_cast<const __m128i*>(lane_v));
  const __m128i step_u = _mm_set1_epi16(static_cast<int16_t>(8 * du_x));
  const __m128i step_v = _mm_set1_epi16(static_cast<int16_t>(8 * dv_x));
  const __m128i row_bits = _mm_set1_epi16(static_cast<int16_t>(0xFF00));
  const __m128i green_byte = _mm_set1_epi32(0xFF00);
  const __m128i key_green_byte = _mm_set1_epi32(static_cast<int32_t>(key_green << 8));
  alignas(16) uint16_t texel_index[8];

  for (int32_t x = 0; x < frame_width; x += 8) {
    // Two bits of key_bits per pixel, both set at a key pixel; all set when unkeyed.
    uint32_t key_bits = 0xFFFF;
    if (key_row != nullptr) {
      const auto* keys = reinterpret_cast<const __m128i*>(key_row + x);
      const __m128i low =
          _mm_cmpeq_epi32(_mm_and_si128(_mm_loadu_si128(keys), green_byte), key_green_byte);
      const __m128i high =
          _mm_cmpeq_epi32(_mm_and_si128(_mm_loadu_si128(keys + 1), green_byte), key_green_byte);
      key_bits = static_cast<uint32_t>(_mm_movemask_epi8(_mm_packs_epi32(low, high)));
    }
    if (key_bits != 0) {
      const __m128i index = _mm_or_si128(_mm_and_si128(us, row_bits), _mm_srli_epi16(vs, 8));
      _mm_store_si128(reinterpret_cast<__m128i*>(texel_index), index);
      if (key_bits == 0xFFFF) {
        for (int32_t k = 0; k < 8; ++k) out[x + k] = Texture[texel_index[k]];
      } else {
        for (int32_t k = 0; k < 8; ++k)
          if (key_bits & (1u << (2 * k))) out[x + k] = Texture[texel_index[k]];
      }
    }
    us = _mm_add_epi16(us, step_u);
    vs = _mm_add_epi16(vs, step_v);
  }
}
#endif

void draw_row(uint32_t* out, const uint32_t* key_row, uint32_t u, uint32_t v, uint32_t du_x,
              uint32_t dv_x) {
#if QVX_ROTOZOOM_SSE2
  draw_row_sse2(out, key_row, u, v, du_x, dv_x);
#else
  draw_row_plain(out, key_row, u, v, du_x, dv_x);
#endif
}

}  // namespace

void init_rotozoom_state() {
  roto_origin_u = 0x8000;
  roto_origin_v = 0;
  roto_zoom = 275;
  roto_zoom_step = -1;
  roto_angle = 0;
  roto_angle_step = 1;
}

void rotozoom_draw(uint32_t origin_u, uint32_t origin_v, uint32_t zoom, uint32_t angle) {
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
    draw_row(Frame + y * frame_width, Background + y * frame_width, u_row, v_row, du_x, dv_x);
    u_row += du_y;
    v_row += dv_y;
  }

  // The lower band carries on the upper band's coordinates, as if it lay
  // directly below row 179: screen row 420 shows the texture plane's row 180.
  for (int32_t y = lower_band_top; y < frame_height; ++y) {
    draw_row(Frame + y * frame_width, nullptr, u_row, v_row, du_x, dv_x);
    u_row += du_y;
    v_row += dv_y;
  }
}

void rotozoom_step() {
  rotozoom_draw(roto_origin_u, roto_origin_v, roto_zoom, roto_angle);
  roto_angle = static_cast<uint8_t>(roto_angle + roto_angle_step);
  roto_zoom += static_cast<uint32_t>(roto_zoom_step);
  if (roto_zoom < 150 || roto_zoom > 350) roto_zoom_step = -roto_zoom_step;
}

void composite_background() {
  int32_t i = 0;
#if QVX_ROTOZOOM_SSE2
  // Sixteen pixels a step: a key pixel keeps the Frame's, any other takes the
  // Background's. Runs of holes and of picture skip the blend.
  const __m128i green_byte = _mm_set1_epi32(0xFF00);
  const __m128i key_green_byte = _mm_set1_epi32(static_cast<int32_t>(key_green << 8));
  for (; i + 16 <= frame_width * frame_height; i += 16) {
    auto* frame = reinterpret_cast<__m128i*>(Frame + i);
    const auto* background = reinterpret_cast<const __m128i*>(Background + i);
    __m128i picture[4], keep[4];
    for (int32_t k = 0; k < 4; ++k) {
      picture[k] = _mm_loadu_si128(background + k);
      keep[k] = _mm_cmpeq_epi32(_mm_and_si128(picture[k], green_byte), key_green_byte);
    }
    // One bit a pixel.
    const int kept = _mm_movemask_epi8(
        _mm_packs_epi16(_mm_packs_epi32(keep[0], keep[1]), _mm_packs_epi32(keep[2], keep[3])));
    if (kept == 0) {
      for (int32_t k = 0; k < 4; ++k) _mm_storeu_si128(frame + k, picture[k]);
    } else if (kept != 0xFFFF) {
      for (int32_t k = 0; k < 4; ++k)
        _mm_storeu_si128(frame + k, _mm_or_si128(_mm_and_si128(keep[k], _mm_loadu_si128(frame + k)),
                                                 _mm_andnot_si128(keep[k], picture[k])));
    }
  }
#endif
  // A select rather than a branch: holes may be scattered at random.
  for (; i < frame_width * frame_height; ++i) {
    const uint32_t pixel = Background[i];
    const uint32_t keep = is_key_pixel(pixel) ? ~0u : 0u;
    Frame[i] = (Frame[i] & keep) | (pixel & ~keep);
  }
  roto_origin_u = 640;
  roto_origin_v = 480;
}
