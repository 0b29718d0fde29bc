#pragma once
// Small, recognisable data files for the tests. Every picture is made so that
// a fault shows: each title and closing row has its own colours, the
// background has no holes unless asked, the font strip is empty.
#include <cstdint>
#include <string>
#include <vector>

// The colour (Frame layout, fourth byte 0) the fixture's title picture shows
// at screen column x, row y; likewise the closing picture. Channels cover
// 0..255, including 255; red never equals green, so no grey of the scene
// matches.
uint32_t fixture_title_pixel(int32_t x, int32_t y);
uint32_t fixture_closing_pixel(int32_t x, int32_t y);
// The single colour of the fixture's background (no key pixels).
constexpr uint32_t fixture_background_colour = 0x00203040;

// A playable four-channel module: one looped square-wave sample and a pattern.
std::vector<uint8_t> fixture_module();

// A whole data file of the right size with the pictures above.
std::vector<uint8_t> fixture_pack();

// A 24-bit TGA block (18-byte header, 640 x 480 BGR rows bottom first, footer)
// whose screen pixel (x, y) is pixel(x, y).
std::vector<uint8_t> make_true_colour_block(uint32_t (*pixel)(int32_t, int32_t));

// An 8-bit colour-mapped TGA block of the given size: palette entry i is
// (blue, green, red) = map[i]; index of screen pixel (x, y) is index(x, y).
std::vector<uint8_t> make_indexed_block(int32_t width, int32_t height, uint32_t block_size,
                                        const std::vector<uint32_t>& map,
                                        uint8_t (*index)(int32_t, int32_t));

void write_file(const std::string& path, const std::vector<uint8_t>& bytes);
