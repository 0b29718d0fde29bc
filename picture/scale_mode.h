#pragma once
// How the picture fills an area that is not the frame's own size: the user's
// choice, and the place the picture takes in that area.
#include <cstdint>

enum class ScaleMode {
  sharp,    // as large as fits; each pixel's inside kept, the boundaries blended by area
  integer,  // the largest whole factor that fits (at least 1): exact nearest neighbour
  nearest,  // as large as fits, each pixel the frame pixel under its centre
};

// The mode's name: "sharp", "integer" or "nearest".
const char* scale_mode_name(ScaleMode mode);

// The mode named by `text` (sharp, integer or nearest); false for any other.
bool parse_scale_mode(const char* text, ScaleMode* mode);

// A rectangle inside an output area.
struct Place {
  int32_t x, y, width, height;
};

// The largest place in an output area with the frame's proportions kept,
// centred: how the full screen fills a screen of another shape.
Place fit_keeping_shape(int32_t output_width, int32_t output_height, int32_t frame_width,
                        int32_t frame_height);

// Where a frame_width x frame_height picture goes in an output area: in
// integer mode at the largest whole factor that fits (at least 1), centred;
// otherwise `fill` (the presenter's own place for the area).
Place place_for_mode(ScaleMode mode, int32_t output_width, int32_t output_height,
                     int32_t frame_width, int32_t frame_height, const Place& fill);

// How a presenter fills its output: the frame's size, the mode, and whether
// the frame's proportions are kept (full screen) or the whole area is taken
// (a window, which the user sizes).
struct PictureFit {
  int32_t frame_width, frame_height;  // pixels
  ScaleMode mode;
  bool keep_shape;
};

// The picture's place in an output area of that size: fit_keeping_shape or
// the whole area, then the mode's own place.
Place place_picture(const PictureFit& fit, int32_t output_width, int32_t output_height);
