/*
 * Converts scale modes to and from their names and works out, in whole pixels, where a frame goes
 * in an output area. place_picture picks a fill first; place_for_mode then keeps it or, in integer
 * mode, ignores it. No state is kept, and frame sizes must not be zero, since they are divisors.
 */
#include "picture/scale_mode.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

const char* scale_mode_name(ScaleMode mode) {
  switch (mode) {
    case ScaleMode::integer: return "integer";
    case ScaleMode::nearest: return "nearest";
    case ScaleMode::sharp: break;
  }
  return "sharp";
}

// An unknown name leaves *mode as it was; the match is case-sensitive.
bool parse_scale_mode(const char* text, ScaleMode* mode) {
  if (std::strcmp(text, "sharp") == 0)
    *mode = ScaleMode::sharp;
  else if (std::strcmp(text, "integer") == 0)
    *mode = ScaleMode::integer;
  else if (std::strcmp(text, "nearest") == 0)
    *mode = ScaleMode::nearest;
  else
    return false;
  return true;
}

Place fit_keeping_shape(int32_t output_width, int32_t output_height, int32_t frame_width,
                        int32_t frame_height) {
  Place fill{0, 0, output_width, output_height};
  // Cross products compare the shapes without rounding, in 64 bits against overflow. For 640x480
  // in 1920x1080, 921600 exceeds 691200, so the height fills and the width becomes 1440, at x 240.
  if (static_cast<int64_t>(output_width) * frame_height <=
      static_cast<int64_t>(output_height) * frame_width)
    fill.height = static_cast<int32_t>(static_cast<int64_t>(output_width) * frame_height / frame_width);
  else
    fill.width = static_cast<int32_t>(static_cast<int64_t>(output_height) * frame_width / frame_height);
  fill.x = (output_width - fill.width) / 2;
  fill.y = (output_height - fill.height) / 2;
  return fill;
}

Place place_for_mode(ScaleMode mode, int32_t output_width, int32_t output_height,
                     int32_t frame_width, int32_t frame_height, const Place& fill) {
  if (mode != ScaleMode::integer) return fill;
  // 640x480 in 1920x1080 gives min(3, 2) = 2. In an area smaller than the frame the factor stays 1
  // and offsets can turn negative: (500 - 640) / 2 = -70.
  const int32_t factor =
      std::max(1, std::min(output_width / frame_width, output_height / frame_height));
  const int32_t width = factor * frame_width, height = factor * frame_height;
  return Place{(output_width - width) / 2, (output_height - height) / 2, width, height};
}

Place place_picture(const PictureFit& fit, int32_t output_width, int32_t output_height) {
  const Place fill = fit.keep_shape ? fit_keeping_shape(output_width, output_height,
                                                        fit.frame_width, fit.frame_height)
                                    : Place{0, 0, output_width, output_height};
  return place_for_mode(fit.mode, output_width, output_height, fit.frame_width, fit.frame_height,
                        fill);
}
