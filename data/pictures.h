#pragma once
// The four pictures of the data file, painted in full colour: the title, the
// farewell, the frame of the running scene (with its holes) and the texture.
#include <cstdint>
#include <vector>

#include "data/art.h"

Image paint_title_picture();
Image paint_closing_picture();

// The scene's frame; `holes` (one byte a pixel, rows top to bottom) is set
// where the rotozoom is to show through.
Image paint_background_picture(std::vector<uint8_t>& holes);

// 256 x 256, repeating seamlessly every 256 pixels both ways.
Image paint_texture_picture();
