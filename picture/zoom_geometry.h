#pragma once
// The windowed program's zoom geometry: where the whole window (client area,
// frame and caption) goes for a zoom factor, and where its client area then
// lies. Portable: sizes and positions in screen pixels, no window system.
#include <cstdint>

// A rectangle on the screen; x and y may be negative (the window overhangs).
struct ScreenRect {
  int32_t x, y, width, height;
};

// The frame around a client area, in pixels on each side.
struct WindowBorders {
  int32_t top, left, bottom, right;
};

// The zoom factor of a system command: ids 0x400 to 0x40F zoom by their low
// three bits; any other id is no zoom and gives 0. Ids 0x400 and 0x408 give 0.
int32_t zoom_factor_of_command(int32_t command);

// The outer rectangle for factor z: the outer size at open times z, centred
// on the screen area (screen left + (screen width - outer width * z) >> 1,
// the shift keeping the sign, and the same vertically).
ScreenRect zoomed_outer_rect(int32_t z, const ScreenRect& screen, int32_t outer_width,
                             int32_t outer_height);

// The client area inside an outer rectangle with the given borders.
ScreenRect client_rect_of_outer(const ScreenRect& outer, const WindowBorders& borders);
