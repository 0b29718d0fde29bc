#pragma once
// The rotozoom in closed form, written straight from its formulas in 64-bit
// arithmetic, for the tests that check the drawing against it.
#include <cstdint>

// The Texture index (row * 256 + column) that screen pixel (x, y) of a band
// samples: the origin plus (x - 127) steps along the row and (row - 128)
// steps down, where the lower band lies as if under row 179. Each step is
// floor(table entry x zoom / 256); the origin is 8.8 fixed point, taken
// modulo 2^16. Needs the trig tables built.
uint32_t rotozoom_model_texel(int64_t origin_u, int64_t origin_v, int64_t zoom, int64_t angle,
                              int64_t x, int64_t y);
