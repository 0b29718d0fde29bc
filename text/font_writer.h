#pragma once
// One row of bitmap text into the Frame, with "[" and "]" switching the ink.
#include <cstdint>

extern uint32_t highlight_colour;  // ink between "[" and "]": blue 0x29, green 0x10, red 0xF5
extern uint32_t normal_colour;     // ink of all other text: black
extern uint32_t current_colour;    // the ink in use; only "[" and "]" change it, and it
                                   // carries over between rows and frames

void init_text_colours();
// Stores colour at column x of row y; the caller keeps (x, y) inside the Frame
// and notes what it drew over (assets/frame_area.h).
void put_pixel(int32_t x, int32_t y, uint32_t colour);
// Draws the characters before the first "$", 13 pixels apart, from pen x at row y.
// "$" is the only end mark. Space, "[", "]" and characters the font lacks take a
// blank cell; ink that would fall outside the Frame is dropped on every side.
void draw_text_line(const char* row, int32_t x, int32_t y);
