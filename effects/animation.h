#pragma once
// Animation counters shared by the frame steps and the effects.
#include <cstdint>

extern uint8_t
    wave_angle;  // 256 steps a turn, wraps; +1 a frame step; sways the boxes and the snake
extern uint8_t
    snake_angle;         // 256 steps a turn, wraps; +1 in rotozoom_draw and +1 in the frame step
extern int32_t snake_x;  // the snake's centre, a screen column: 820, falls by 5 to 480
