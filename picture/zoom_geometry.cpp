#include "picture/zoom_geometry.h"

int32_t zoom_factor_of_command(int32_t command) {
  if ((command & ~0xF) != 0x400) return 0;
  return command & 7;
}

ScreenRect zoomed_outer_rect(int32_t z, const ScreenRect& screen, int32_t outer_width,
                             int32_t outer_height) {
  const int32_t width = outer_width * z;
  const int32_t height = outer_height * z;
  // >> floors, also below zero: an odd margin or overhang leaves the right and
  // bottom margin one pixel larger than the left and top one, either way.
  return {screen.x + ((screen.width - width) >> 1), screen.y + ((screen.height - height) >> 1),
          width, height};
}

ScreenRect client_rect_of_outer(const ScreenRect& outer, const WindowBorders& borders) {
  return {outer.x + borders.left, outer.y + borders.top, outer.width - borders.left - borders.right,
          outer.height - borders.top - borders.bottom};
}
