#pragma once
// A record of where the Frame has been drawn since it was last shown, so that
// a presenter converts and scales only those parts instead of comparing the
// Frame with a copy of the frame it showed last. Whatever writes into the
// Frame notes where; the record may name pixels that kept their value, never
// leave out one that changed. A drawing that does not say where counts as
// drawn everywhere, and so does the Frame before it was first shown.
//
// A few spans for each row, left to right, in fixed storage, so that the
// record cannot overflow: pieces of a row closer than `frame_drawn_join`
// columns are noted as one span (sending a short gap costs less than
// another rectangle), and past `frame_drawn_most` spans the two closest
// join.
#include <cstdint>

#include "assets/frame_area.h"

constexpr int32_t frame_drawn_most = 16;
constexpr int32_t frame_drawn_join = 32;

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
// row y's spans drawn, left to right and apart: none when the row is
// untouched, one from 0 to frame_width - 1 for every row when
// frame_drawn_everywhere.
struct DrawnSpans {
  const RowSpan* first;
  const RowSpan* past_last;
  const RowSpan* begin() const { return first; }
  const RowSpan* end() const { return past_last; }
  bool empty() const { return first == past_last; }
};
DrawnSpans frame_drawn_in_row(int32_t y);

// Rows whose drawing is mostly laid again as it was (the picture under the
// text and the snake, laid again and drawn over every frame), named by the
// show once. A presenter for which each pixel sent costs (one that scales)
// asks for their spans to be narrowed to the columns that differ from the
// frame last shown, kept for those rows from its first asking on; a row is
// compared from the first frame shown after that.
void compare_frame_row_drawn(int32_t y);
void narrow_frame_drawn();

// The driver, once a frame has been handed to the display: nothing drawn.
void clear_frame_drawn();
// A presenter that was handed a frame and left it unshown (or shown in part)
// calls this: the driver's next clear is left out, so that the record of the
// next frame holds this one's too.
void keep_frame_drawn();
