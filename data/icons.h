#pragma once
// The desktop's icons: the window icon's art (display/icon.h) drawn at the
// sizes the icon theme asks for.
#include <cstdint>
#include <vector>

// The icon at size x size pixels, 0xAARRGGBB, rows top to bottom. Each pixel
// of the art is a square; an icon pixel takes the colours of the squares it
// covers, weighted by the area covered. At whole multiples of 32 that is the
// art's pixels repeated, sharp as at 32.
std::vector<uint32_t> draw_icon(int32_t size);

// The icon for a home screen that cuts it to its own shape (a circle, a
// rounded square): opaque black all over, the art at half the size in the
// middle, so that its corners stay inside the circle of 80% of the side that
// every such shape keeps. Sizes are even.
std::vector<uint32_t> draw_maskable_icon(int32_t size);
