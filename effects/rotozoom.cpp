#include "effects/rotozoom.h"

#include "assets/images.h"
#include "effects/animation.h"
#include "effects/trig_tables.h"

// Rotozoom state; the composite resets the origin after every frame step.
uint32_t roto_origin_u = 0;   // texture row of screen pixel (127, 128), 8.8 fixed point, wraps at 2^32
uint32_t roto_origin_v = 0;   // texture column of that pixel, 8.8 fixed point, wraps at 2^32
uint32_t roto_zoom = 0;       // 1/256 texel per screen pixel, bounces between 149 and 351
int32_t roto_zoom_step = 0;   // -1 or +1, negated beyond 150..350
uint8_t roto_angle = 0;       // 256 steps a turn, wraps
int32_t roto_angle_step = 0;  // steps a frame step

namespace {

constexpr uint32_t key_green = 0xBE;
constexpr int32_t upper_band_rows = 180;  // screen rows 0-179, drawn at key pixels only
constexpr int32_t lower_band_top = 420;   // screen rows 420-479, drawn at every pixel

bool is_key_pixel(uint32_t pixel) { return ((pixel >> 8) & 0xFF) == key_green; }

// A table entry times the zoom as a 32-bit signed product, shifted right by
// 8; wider bits never reach a texel, so the wrap-around is harmless.
uint32_t zoomed_step(int32_t table_entry, uint32_t zoom) {
  const auto product = static_cast<int32_t>(static_cast<uint32_t>(table_entry) * zoom);
  return static_cast<uint32_t>(product >> 8);
}

// Bits 8-15 of u pick the texture row, bits 8-15 of v the column.
uint32_t texel_at(uint32_t u, uint32_t v) { return Texture[(u & 0xFF00) | ((v >> 8) & 0xFF)]; }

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
    const uint32_t* key_row = Background + y * frame_width;
    uint32_t* out = Frame + y * frame_width;
    uint32_t u = u_row;
    uint32_t v = v_row;
    for (int32_t x = 0; x < frame_width; ++x) {
      u += du_x;
      v += dv_x;
      if (is_key_pixel(key_row[x])) out[x] = texel_at(u, v);
    }
    u_row += du_y;
    v_row += dv_y;
  }

  // The lower band carries on the upper band's coordinates, as if it lay
  // directly below row 179: screen row 420 shows the texture plane's row 180.
  for (int32_t y = lower_band_top; y < frame_height; ++y) {
    uint32_t* out = Frame + y * frame_width;
    uint32_t u = u_row;
    uint32_t v = v_row;
    for (int32_t x = 0; x < frame_width; ++x) {
      u += du_x;
      v += dv_x;
      out[x] = texel_at(u, v);
    }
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
  // A select rather than a branch: holes may be scattered at random.
  for (int32_t i = 0; i < frame_width * frame_height; ++i) {
    const uint32_t pixel = Background[i];
    const uint32_t keep = is_key_pixel(pixel) ? ~0u : 0u;
    Frame[i] = (Frame[i] & keep) | (pixel & ~keep);
  }
  roto_origin_u = 640;
  roto_origin_v = 480;
}
