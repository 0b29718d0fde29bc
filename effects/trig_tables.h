#pragma once
// Six tables of scaled sines and cosines, 256 steps to a turn, built once at
// start-up; the effects never call a sine themselves.
#include <cstdint>

extern int32_t sin128[256];          // trunc(128 sin a), -128..128
extern int32_t cos256[256];          // trunc(256 cos a), -256..256
extern int32_t sin256_shifted[256];  // trunc(256 sin (a + 1.571)), -255..255
extern int32_t cos256_shifted[256];  // trunc(256 cos (a + 1.571)), -255..255
extern int8_t sin96[256];            // trunc(96 sin a), -96..96
extern int8_t sin70_double[256];     // trunc(70 sin 2a), -70..70

void build_trig_tables();
