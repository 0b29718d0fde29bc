#pragma once
// Rectangles of the Frame that the boxes and the snake draw: cut down to the
// Frame, then filled with one colour.
#include <cstdint>

// Rows y0..y1 and columns x0..x1, inclusive; empty when a first is past its last.
struct FrameArea {
  int32_t x0, x1, y0, y1;
};

// The rectangle cut down to the Frame; 64-bit corners, so that no position
// the effects compute can overflow.
FrameArea clip_to_frame(int64_t x0, int64_t x1, int64_t y0, int64_t y1);

void fill_frame_area(const FrameArea& area, uint32_t colour);
