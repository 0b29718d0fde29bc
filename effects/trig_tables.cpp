#include "effects/trig_tables.h"

#include <cmath>

int32_t sin128[256];
int32_t cos256[256];
int32_t sin256_shifted[256];
int32_t cos256_shifted[256];
int8_t sin96[256];
int8_t sin70_double[256];

namespace {

// Slightly less than 2 pi / 256: the 256 entries span a turn short by about 7e-9.
constexpr double angle_step = 0.024543692578125;
// Slightly more than a quarter turn, so the shifted tables are not copies of the others.
constexpr double quarter_shift = 1.571;

// The sine or cosine is taken at extended precision (64-bit significand) and
// the scaled product is rounded to double before truncating toward zero. The
// rounding decides the quarter-turn entries, whose exact products lie a few
// 1e-15 short of the full amplitude: rounded, they are the amplitude itself.
// The volatile stores force each rounding whatever the compiler's
// floating-point evaluation mode.
int32_t scaled(double amplitude, long double value) {
  volatile double product = static_cast<double>(static_cast<long double>(amplitude) * value);
  return static_cast<int32_t>(product);
}

}  // namespace

void build_trig_tables() {
  for (int32_t i = 0; i < 256; ++i) {
    volatile double a = static_cast<double>(i) * angle_step;
    volatile double b = a + quarter_shift;
    volatile double a2 = a + a;
    const long double la = a;
    const long double lb = b;
    const long double la2 = a2;
    sin128[i] = scaled(128.0, std::sin(la));
    cos256[i] = scaled(256.0, std::cos(la));
    sin256_shifted[i] = scaled(256.0, std::sin(lb));
    cos256_shifted[i] = scaled(256.0, std::cos(lb));
    sin96[i] = static_cast<int8_t>(scaled(96.0, std::sin(la)));
    sin70_double[i] = static_cast<int8_t>(scaled(70.0, std::sin(la2)));
  }
}
