#include "effects/snake.h"

void draw_square(int32_t, int32_t, int32_t, int32_t) {}
void draw_snake() {}
