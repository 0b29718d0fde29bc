#pragma once
// A record of where the Frame has been drawn since it was last shown, so that
// a presenter converts and scales only those parts instead of comparing the
// Frame with a copy of the frame it showed last. Whatever writes into the
// Frame notes where; the record may name pixels that kept their value, never
// leave out one that changed. A drawing that does not say where counts as
// drawn everywhere, and so does the Frame before it was first shown.
//
// One first and last column for each row, in fixed storage: noting is a
// minimum and a maximum, reading a row is one load, and the record cannot
// overflow. Two pieces of one row are noted as one span from the first's
// left to the second's right.
#include <cstdint>

#include "assets/frame_area.h"

// Notes an area inside the Frame (nothing when it is empty).
void note_frame_drawn(const FrameArea& area);
// Notes columns first..last of row y, inside the Frame (nothing when first > last).
void note_frame_row_drawn(int32_t y, int32_t first, int32_t last);
// For a drawing that does not say where.
void note_frame_drawn_everywhere();

// What a presenter reads, while the frame is handed to it:
// whether every row counts as drawn over its whole width;
bool frame_drawn_everywhere();
// rows first..last hold everything drawn (first > last: nothing was drawn);
struct DrawnRows {
  int32_t first, last;
};
DrawnRows frame_drawn_rows();
// row y's columns drawn: first > last when the row is untouched, 0 and
// frame_width - 1 for every row when frame_drawn_everywhere.
RowSpan frame_drawn_in_row(int32_t y);

// The driver, once a frame has been handed to the display: nothing drawn.
void clear_frame_drawn();
// A presenter that was handed a frame and left it unshown (or shown in part)
// calls this: the driver's next clear is left out, so that the record of the
// next frame holds this one's too.
void keep_frame_drawn();
