#include "effects/animation.h"

// Set to their start values by the driver before the first frame step.
uint8_t wave_angle = 0;
uint8_t snake_angle = 0;
int32_t snake_x = 0;
