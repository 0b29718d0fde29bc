#include "effects/animation.h"

// Set to their start values by the driver before the first frame step.
uint8_t wave_angle = 0;   // 256 steps a turn, wraps
uint8_t snake_angle = 0;  // 256 steps a turn, wraps; 2 steps a frame step
int32_t snake_x = 0;      // pixels, screen column
