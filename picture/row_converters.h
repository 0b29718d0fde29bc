#pragma once
// Converting Frame rows into a display's pixel format. The converters are the
// only code that knows the display formats.
#include <cstdint>

// Reads count source pixels, writes count destination pixels, nothing else.
using RowConverter = void (*)(const uint32_t* source, uint8_t* destination, uint32_t count);

void convert_row_xrgb32(const uint32_t* source, uint8_t* destination, uint32_t count);
void convert_row_xbgr32(const uint32_t* source, uint8_t* destination, uint32_t count);
void convert_row_rgb24(const uint32_t* source, uint8_t* destination, uint32_t count);
void convert_row_bgr24(const uint32_t* source, uint8_t* destination, uint32_t count);
void convert_row_rgb565(const uint32_t* source, uint8_t* destination, uint32_t count);
void convert_row_bgr565(const uint32_t* source, uint8_t* destination, uint32_t count);
void convert_row_rgb555(const uint32_t* source, uint8_t* destination, uint32_t count);
void convert_row_bgr555(const uint32_t* source, uint8_t* destination, uint32_t count);

// The converter for a pixel's storage size in bits and its red, green and blue
// masks, or nullptr when no converter handles that layout.
RowConverter select_row_converter(uint32_t bit_count, uint32_t red_mask, uint32_t green_mask,
                                  uint32_t blue_mask);

// Converts every row of a width x height frame into pixels with the given pitch.
void convert_frame(RowConverter converter, const uint32_t* frame, int32_t width, int32_t height,
                   uint8_t* pixels, int pitch);
