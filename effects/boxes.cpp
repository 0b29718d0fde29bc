#include "effects/boxes.h"

int32_t box_row_base = 0;
int32_t box_column_base = 0;

void init_box_layout() {}
void draw_shaded_box(int32_t, int32_t) {}
void draw_boxes() {}
