#include "text/text_pages.h"

int32_t page_row = 0;
int32_t text_x = 0;
int32_t page_frames = 0;

void init_text_pages() {}
void page_timer() {}
void draw_text_page() {}
