#pragma once
// A swaying column of eight darkened, black-edged boxes.
#include <cstdint>

extern int32_t box_row_base;     // -150
extern int32_t box_column_base;  // 100

void init_box_layout();
// Shades 80 x 60 pixels at (x, y) by -30 per colour byte (wrapping) and edges them in black.
void draw_shaded_box(int32_t x, int32_t y);
void draw_boxes();
// The same as draw_boxes at the Background's key pixels, and nothing at the
// others: for the frame step, whose composite covers those next.
void draw_boxes_into_holes();
