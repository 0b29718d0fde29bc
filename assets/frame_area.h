#pragma once
// Rectangles of the Frame, and a record of where the Frame has been drawn
// over since the Background was last laid on it. Whatever draws into the
// Frame outside the Background's holes notes where, so that the frame step's
// composite can lay the picture again there only. What is noted here is noted
// in the record of what was drawn since the Frame was last shown
// (assets/frame_drawn.h) too.
#include <cstdint>

// Rows y0..y1 and columns x0..x1, inclusive; empty when a first is past its last.
struct FrameArea {
  int32_t x0, x1, y0, y1;
};

// The rectangle cut down to the Frame; 64-bit corners, so that no position
// the effects compute can overflow.
FrameArea clip_to_frame(int64_t x0, int64_t x1, int64_t y0, int64_t y1);

// Fills the area with one colour and notes it.
void fill_frame_area(const FrameArea& area, uint32_t colour);
// The same for an area inside one already noted (note_drawn_over): a
// drawing of several parts notes their whole once.
void fill_noted_frame_area(const FrameArea& area, uint32_t colour);

// Columns first..last of a row; none when first > last.
struct RowSpan {
  int16_t first, last;
};

// Adds an area (inside the Frame) to the record.
void note_drawn_over(const FrameArea& area);
// For a drawing that does not say where: every row counts as drawn over.
void note_drawn_everywhere();
// Row y's columns drawn over since the record was last cleared.
RowSpan drawn_over_in_row(int32_t y);
// After the Background has been laid again.
void clear_drawn_over();
