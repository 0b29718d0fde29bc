/*
 * Turns rows of 32-bit pixels, with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7,
 * into eight packed display formats. select_row_converter matches a display's depth and channel
 * masks against a constant table and hands back a function pointer, which the caller then runs on
 * each row. The converters share no state and write exactly `count` pixels, so stepping over row
 * padding is left to the caller.
 */
#include "display/row_converters.h"

#include <cstring>

namespace {

// Copied with memcpy because a byte pointer into a row need not be aligned for a 16-bit store.
inline void store16(uint8_t* destination, uint32_t i, uint32_t value) {
  uint16_t word = static_cast<uint16_t>(value);
  std::memcpy(destination + 2 * i, &word, 2);  // little-endian on our targets
}

inline void store32(uint8_t* destination, uint32_t i, uint32_t value) {
  std::memcpy(destination + 4 * i, &value, 4);
}

}  // namespace

// scale_frame and card_upload compare against this function's address and then read the frame
// directly, so it must stay a plain copy.
void convert_row_xrgb32(const uint32_t* source, uint8_t* destination, uint32_t count) {
  std::memcpy(destination, source, 4 * static_cast<size_t>(count));
}

void convert_row_xbgr32(const uint32_t* source, uint8_t* destination, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t p = source[i];
    // Red and blue trade places and the top byte becomes zero: 0x00112233 gives 0x00332211.
    store32(destination, i, ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF));
  }
}

void convert_row_rgb24(const uint32_t* source, uint8_t* destination, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t p = source[i];
    // Blue goes first, so that the three bytes read as a little-endian value have red under mask
    // 0x00FF0000.
    destination[3 * i + 0] = static_cast<uint8_t>(p);
    destination[3 * i + 1] = static_cast<uint8_t>(p >> 8);
    destination[3 * i + 2] = static_cast<uint8_t>(p >> 16);
  }
}

void convert_row_bgr24(const uint32_t* source, uint8_t* destination, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t p = source[i];
    destination[3 * i + 0] = static_cast<uint8_t>(p >> 16);
    destination[3 * i + 1] = static_cast<uint8_t>(p >> 8);
    destination[3 * i + 2] = static_cast<uint8_t>(p);
  }
}

void convert_row_rgb565(const uint32_t* source, uint8_t* destination, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t p = source[i];
    // Low bits are cut off, not rounded: 0x00FF8040 gives 0xF800 | 0x0400 | 0x0008 = 0xFC08.
    store16(destination, i, ((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
  }
}

void convert_row_bgr565(const uint32_t* source, uint8_t* destination, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t p = source[i];
    store16(destination, i, ((p & 0xF8) << 8) | ((p >> 5) & 0x07E0) | ((p >> 19) & 0x001F));
  }
}

void convert_row_rgb555(const uint32_t* source, uint8_t* destination, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t p = source[i];
    store16(destination, i, ((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x001F));
  }
}

void convert_row_bgr555(const uint32_t* source, uint8_t* destination, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t p = source[i];
    // Five bits a channel leave bit 15 zero.
    store16(destination, i, ((p & 0xF8) << 7) | ((p >> 6) & 0x03E0) | ((p >> 19) & 0x001F));
  }
}

namespace {

struct ConverterKey {
  uint32_t bit_count, red_mask, green_mask, blue_mask;
  RowConverter converter;
};

constexpr ConverterKey converter_keys[] = {
    {32, 0x00FF0000, 0x0000FF00, 0x000000FF, convert_row_xrgb32},
    {32, 0x000000FF, 0x0000FF00, 0x00FF0000, convert_row_xbgr32},
    {24, 0x00FF0000, 0x0000FF00, 0x000000FF, convert_row_rgb24},
    {24, 0x000000FF, 0x0000FF00, 0x00FF0000, convert_row_bgr24},
    {16, 0xF800, 0x07E0, 0x001F, convert_row_rgb565},
    {16, 0x001F, 0x07E0, 0xF800, convert_row_bgr565},
    {16, 0x7C00, 0x03E0, 0x001F, convert_row_rgb555},
    {16, 0x001F, 0x03E0, 0x7C00, convert_row_bgr555},
};

}  // namespace

RowConverter select_row_converter(uint32_t bit_count, uint32_t red_mask, uint32_t green_mask,
                                  uint32_t blue_mask) {
  for (const ConverterKey& key : converter_keys) {
    if (key.bit_count == bit_count && key.red_mask == red_mask && key.green_mask == green_mask &&
        key.blue_mask == blue_mask)
      return key.converter;
  }
  // No exact match on depth and all three masks: the caller must test for this before converting.
  return nullptr;
}
