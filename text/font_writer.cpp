#include "text/font_writer.h"

uint32_t highlight_colour = 0;
uint32_t normal_colour = 0;
uint32_t current_colour = 0;

void init_text_colours() {}
void put_pixel(int32_t, int32_t, uint32_t) {}
void draw_text_line(const char*, int32_t, int32_t) {}
