#pragma once
// A snake of 23 grey squares winding about (snake_x, 280).
#include <cstdint>

// A grey-filled rectangle with a mid-grey one-pixel border; clipped to the Frame.
void draw_square(int32_t x, int32_t y, int32_t width, int32_t height);
void draw_snake();
