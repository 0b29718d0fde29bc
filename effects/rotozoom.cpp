#include "effects/rotozoom.h"

uint32_t roto_origin_u = 0;
uint32_t roto_origin_v = 0;
uint32_t roto_zoom = 0;
int32_t roto_zoom_step = 0;
uint8_t roto_angle = 0;
int32_t roto_angle_step = 0;

void init_rotozoom_state() {}
void rotozoom_draw(uint32_t, uint32_t, uint32_t, uint32_t) {}
void rotozoom_step() {}
void composite_background() {}
