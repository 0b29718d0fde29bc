#pragma once
// Fourteen rows of the invitation at a time, sliding in from the left,
// resting and sliding out; fifteen pages in a loop.
#include <cstdint>

extern int32_t page_row;     // first TextTable row of the page on show: 0, 14, ..., 196
extern int32_t text_x;       // pen start of every row: -500..10 in steps of 10
extern int32_t page_frames;  // text frames of this page so far, 0..500; the driver adds 1,
                             // and 500 turns the page

void init_text_pages();
void page_timer();
void draw_text_page();
