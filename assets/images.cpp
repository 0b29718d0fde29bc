#include "assets/images.h"

#include <cstddef>
#include <cstring>

#include "assets/data_pack.h"
#include "assets/frame_area.h"

// The row copies move four pixels a step with SSE2 (every x86-64), giving the
// same bytes as the plain loops; QVX_PLAIN_PIXELS keeps the plain loops alone.
#if defined(__SSE2__) && !defined(QVX_PLAIN_PIXELS)
#define QVX_ROW_COPY_SSE2 1
#include <emmintrin.h>
#endif

uint32_t Frame[frame_width * frame_height];
uint32_t Background[frame_width * frame_height];
uint32_t Texture[texture_size * texture_size];

namespace {

constexpr int32_t colour_map_start = tga_header_size;
constexpr int32_t index_start = tga_indices_start;
constexpr int32_t picture_start = tga_header_size;
constexpr int32_t picture_row_bytes = 3 * frame_width;

uint32_t Palette[256];  // only while decoding; fourth bytes stay 0

uint32_t pixel_bytes(uint32_t b0, uint32_t b1, uint32_t b2) { return b0 | (b1 << 8) | (b2 << 16); }

// Stored rows run bottom first, so stored row height - 1 - r becomes row r.
void decode_rows(const uint8_t* image, uint32_t* out, int32_t size_x, int32_t size_y) {
  for (int32_t r = 0; r < size_y; ++r) {
    const uint8_t* indices = image + index_start + size_x * (size_y - 1 - r);
    uint32_t* row = out + size_x * r;
    for (int32_t x = 0; x < size_x; ++x) row[x] = Palette[indices[x]];
  }
}

}  // namespace

void decode_indexed_images() {
  for (int32_t i = 0; i < 256; ++i) {
    const uint8_t* entry = BackgroundImage + colour_map_start + 3 * i;
    Palette[i] = pixel_bytes(entry[0], entry[1], entry[2]);
  }
  decode_rows(BackgroundImage, Background, frame_width, frame_height);
  // The texture's map is read with red and blue exchanged.
  for (int32_t i = 0; i < 256; ++i) {
    const uint8_t* entry = TextureImage + colour_map_start + 3 * i;
    Palette[i] = pixel_bytes(entry[2], entry[1], entry[0]);
  }
  decode_rows(TextureImage, Texture, texture_size, texture_size);
}

namespace {

// Bytes 0, 1, 2 of Frame pixel x of the row get the picture's three bytes,
// each the smaller of it and level (0..255); the fourth byte is kept.
void copy_row_bytes(const uint8_t* source, uint8_t* target, uint8_t level) {
#if QVX_ROW_COPY_SSE2
  const __m128i fourth_bytes = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  const __m128i first_of_half = _mm_set_epi32(0, 0x00FFFFFF, 0, 0x00FFFFFF);
  const __m128i second_of_half = _mm_set_epi32(0x00FFFFFF, 0, 0x00FFFFFF, 0);
  const __m128i levels = _mm_set1_epi8(static_cast<char>(level));
  for (size_t x = 0; x < size_t{frame_width}; x += 4) {
    // The 12 bytes of four pixels; each 64-bit half then starts with two of them.
    uint32_t last_four;
    std::memcpy(&last_four, source + 3 * x + 8, 4);
    const __m128i bytes =
        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(source + 3 * x)),
                           _mm_cvtsi32_si128(static_cast<int32_t>(last_four)));
    const __m128i halves = _mm_unpacklo_epi64(bytes, _mm_srli_si128(bytes, 6));
    __m128i pixels = _mm_or_si128(_mm_and_si128(halves, first_of_half),
                                  _mm_and_si128(_mm_slli_epi64(halves, 8), second_of_half));
    pixels = _mm_min_epu8(pixels, levels);  // the fourth bytes stay 0
    auto* frame = reinterpret_cast<__m128i*>(target + 4 * x);
    _mm_storeu_si128(frame,
                     _mm_or_si128(pixels, _mm_and_si128(_mm_loadu_si128(frame), fourth_bytes)));
  }
  static_assert(frame_width % 4 == 0, "no pixels are left for the plain loop");
#else
  for (size_t x = 0; x < size_t{frame_width}; ++x) {
    for (size_t c = 0; c < 3; ++c) {
      const uint8_t byte = source[3 * x + c];
      target[4 * x + c] = byte < level ? byte : level;
    }
  }
#endif
}

// The Frame row that stored row s is copied into, noted as drawn over.
uint8_t* frame_row_bytes(int32_t s) {
  const int32_t y = frame_height - 1 - s;
  note_drawn_over(FrameArea{0, frame_width - 1, y, y});
  return reinterpret_cast<uint8_t*>(Frame + frame_width * y);
}

}  // namespace

void copy_picture_row(const uint8_t* picture, int32_t s) {
  copy_row_bytes(picture + picture_start + picture_row_bytes * s, frame_row_bytes(s), 255);
}

void copy_picture_row_clamped(const uint8_t* picture, int32_t s, int32_t level) {
  const auto byte_level = static_cast<uint8_t>(level < 0 ? 0 : level < 255 ? level : 255);
  copy_row_bytes(picture + picture_start + picture_row_bytes * s, frame_row_bytes(s), byte_level);
}
