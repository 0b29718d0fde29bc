/*
 * Computes one texture index directly from the pixel's coordinates, without running sums.
 */
#include "tests/support/rotozoom_model.h"

#include "effects/trig_tables.h"

namespace {

int64_t step_of(int64_t entry, int64_t zoom) {
  const int64_t product = entry * zoom;
  // Integer division truncates towards zero, so negative products are rounded down by hand: -256
  // gives -1 and -257 gives -2.
  return product >= 0 ? product / 256 : -((-product + 255) / 256);
}

}  // namespace

uint32_t rotozoom_model_texel(int64_t origin_u, int64_t origin_v, int64_t zoom, int64_t angle,
                              int64_t x, int64_t y) {
  // A negative angle would give a negative table index.
  const int64_t a = angle % 256;
  const int64_t du_x = step_of(cos256[a], zoom), dv_x = step_of(sin128[a], zoom);
  const int64_t du_y = step_of(cos256_shifted[a], zoom), dv_y = step_of(sin256_shifted[a], zoom);
  // Row 420 becomes 180, the one after 179.
  const int64_t plane_row = y < 180 ? y : y - 240;
  const int64_t u = origin_u + (x - 127) * du_x + (plane_row - 128) * du_y;
  const int64_t v = origin_v + (x - 127) * dv_x + (plane_row - 128) * dv_y;
  const int64_t row = (u & 0xFFFF) >> 8;  // two's complement: u modulo 65536
  const int64_t column = (v & 0xFFFF) >> 8;
  return static_cast<uint32_t>(row * 256 + column);
}
