#include "picture/row_converters.h"

#include <cstddef>
#include <cstring>

// Every converter is a plain loop over the pixels. Where SSE2 is there (every
// x86-64), the 16- and 24-bit ones handle eight or four pixels a step with the
// same shifts and masks in 32-bit lanes; the plain loop then finishes the row.
// Build with QVX_PLAIN_PIXELS defined to use the plain loops alone.
#if defined(__SSE2__) && !defined(QVX_PLAIN_PIXELS)
#define QVX_CONVERTER_SSE2 1
#include <emmintrin.h>
#endif

namespace {

// Four 32-bit lanes; the operators act lane by lane, a scalar on either side
// standing for all four lanes, so one formula serves a word and four lanes.
using Lanes = uint32_t __attribute__((vector_size(16)));

// The destination pixels' formulas.
struct Rgb565 {
  template <typename W>
  static W word(W p) {
    return ((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F);
  }
};
struct Bgr565 {
  template <typename W>
  static W word(W p) {
    return ((p & 0xF8) << 8) | ((p >> 5) & 0x07E0) | ((p >> 19) & 0x001F);
  }
};
struct Rgb555 {
  template <typename W>
  static W word(W p) {
    return ((p >> 9) & 0x7C00) | ((p >> 6) & 0x03E0) | ((p >> 3) & 0x001F);
  }
};
struct Bgr555 {
  template <typename W>
  static W word(W p) {
    return ((p & 0xF8) << 7) | ((p >> 6) & 0x03E0) | ((p >> 19) & 0x001F);
  }
};
// Red and blue exchanged, the fourth byte dropped.
template <typename W>
W swap_red_blue(W p) {
  return ((p & 0xFF) << 16) | (p & 0xFF00) | ((p >> 16) & 0xFF);
}

// The stores are little-endian words on our targets.
inline void store16(uint8_t* destination, size_t i, uint32_t value) {
  const auto word = static_cast<uint16_t>(value);
  std::memcpy(destination + 2 * i, &word, 2);
}

inline void store32(uint8_t* destination, size_t i, uint32_t value) {
  std::memcpy(destination + 4 * i, &value, 4);
}

#if QVX_CONVERTER_SSE2
Lanes load_lanes(const uint32_t* source) {
  return reinterpret_cast<Lanes>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(source)));
}

// Eight 16-bit words from two times four 32-bit lanes whose high halves are 0:
// sign-extending each lane first lets the signed pack keep the low halves.
__m128i pack_words(Lanes low, Lanes high) {
  const auto a = reinterpret_cast<__m128i>(low), b = reinterpret_cast<__m128i>(high);
  return _mm_packs_epi32(_mm_srai_epi32(_mm_slli_epi32(a, 16), 16),
                         _mm_srai_epi32(_mm_slli_epi32(b, 16), 16));
}

// Bytes 0-2 of four lanes, packed into the low 12 bytes (the rest 0).
__m128i pack_colour_bytes(Lanes p) {
  const auto v = reinterpret_cast<__m128i>(p);
  const __m128i pixel0 = _mm_set_epi32(0, 0x00FFFFFF, 0, 0x00FFFFFF);
  const __m128i pixel1 = _mm_set_epi32(0x0000FFFF, 0xFF000000, 0x0000FFFF, 0xFF000000);
  // Each 64-bit half: its two pixels' six colour bytes, in its low six bytes.
  const __m128i halves =
      _mm_or_si128(_mm_and_si128(v, pixel0), _mm_and_si128(_mm_srli_epi64(v, 8), pixel1));
  const __m128i low_half = _mm_set_epi32(0, 0, -1, -1);
  return _mm_or_si128(_mm_and_si128(halves, low_half),
                      _mm_srli_si128(_mm_andnot_si128(low_half, halves), 2));
}
#endif

template <typename Format>
void convert_row_16(const uint32_t* __restrict source, uint8_t* __restrict destination,
                    uint32_t count) {
  size_t i = 0;
#if QVX_CONVERTER_SSE2
  for (; i + 8 <= count; i += 8) {
    const __m128i words =
        pack_words(Format::word(load_lanes(source + i)), Format::word(load_lanes(source + i + 4)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + 2 * i), words);
  }
#endif
  for (; i < count; ++i) store16(destination, i, Format::word(source[i]));
}

// Bytes 0, 1, 2 of each pixel, or 2, 1, 0 when swapped.
template <bool swapped>
void convert_row_24(const uint32_t* __restrict source, uint8_t* __restrict destination,
                    uint32_t count) {
  size_t i = 0;
#if QVX_CONVERTER_SSE2
  for (; i + 4 <= count; i += 4) {
    Lanes p = load_lanes(source + i);
    if (swapped) p = swap_red_blue(p);
    const __m128i bytes = pack_colour_bytes(p);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(destination + 3 * i), bytes);
    store32(destination + 3 * i + 8, 0,
            static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(bytes, 8))));
  }
#endif
  for (; i < count; ++i) {
    const uint32_t p = swapped ? swap_red_blue(source[i]) : source[i];
    destination[3 * i + 0] = static_cast<uint8_t>(p);
    destination[3 * i + 1] = static_cast<uint8_t>(p >> 8);
    destination[3 * i + 2] = static_cast<uint8_t>(p >> 16);
  }
}

}  // namespace

void convert_row_xrgb32(const uint32_t* source, uint8_t* destination, uint32_t count) {
  std::memcpy(destination, source, 4 * static_cast<size_t>(count));
}

// The compiler makes vector code of this loop by itself.
void convert_row_xbgr32(const uint32_t* __restrict source, uint8_t* __restrict destination,
                        uint32_t count) {
  for (size_t i = 0; i < count; ++i) store32(destination, i, swap_red_blue(source[i]));
}

void convert_row_rgb24(const uint32_t* source, uint8_t* destination, uint32_t count) {
  convert_row_24<false>(source, destination, count);
}

void convert_row_bgr24(const uint32_t* source, uint8_t* destination, uint32_t count) {
  convert_row_24<true>(source, destination, count);
}

void convert_row_rgb565(const uint32_t* source, uint8_t* destination, uint32_t count) {
  convert_row_16<Rgb565>(source, destination, count);
}

void convert_row_bgr565(const uint32_t* source, uint8_t* destination, uint32_t count) {
  convert_row_16<Bgr565>(source, destination, count);
}

void convert_row_rgb555(const uint32_t* source, uint8_t* destination, uint32_t count) {
  convert_row_16<Rgb555>(source, destination, count);
}

void convert_row_bgr555(const uint32_t* source, uint8_t* destination, uint32_t count) {
  convert_row_16<Bgr555>(source, destination, count);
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
  return nullptr;
}

void convert_frame(RowConverter converter, const uint32_t* frame, int32_t width, int32_t height,
                   uint8_t* pixels, int pitch) {
  for (int32_t r = 0; r < height; ++r)
    converter(frame + static_cast<size_t>(r) * width, pixels + static_cast<ptrdiff_t>(r) * pitch,
              static_cast<uint32_t>(width));
}
