#pragma once
// 8-bit RGB PNG files of Frame-layout pixels (blue in the low byte).
#include <cstdint>
#include <string>
#include <vector>

// Writes width x height pixels; false on any failure.
bool write_png(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height);

// The same with an alpha channel, taken from the top byte (0xAARRGGBB).
bool write_png_rgba(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height);

// Reads an RGB or RGBA PNG into Frame-layout pixels (fourth byte 0).
bool read_png(const std::string& path, std::vector<uint32_t>& pixels, int32_t& width,
              int32_t& height);
