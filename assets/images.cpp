#include "assets/images.h"

#include "assets/data_pack.h"

uint32_t Frame[frame_width * frame_height];
uint32_t Background[frame_width * frame_height];
uint32_t Texture[texture_size * texture_size];

namespace {

constexpr int32_t colour_map_start = 18;
constexpr int32_t index_start = 18 + 768;
constexpr int32_t picture_start = 18;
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

void copy_picture_row(const uint8_t* picture, int32_t s) {
  const uint8_t* source = picture + picture_start + picture_row_bytes * s;
  uint8_t* target = reinterpret_cast<uint8_t*>(Frame + frame_width * (frame_height - 1 - s));
  for (int32_t x = 0; x < frame_width; ++x) {
    target[4 * x + 0] = source[3 * x + 0];
    target[4 * x + 1] = source[3 * x + 1];
    target[4 * x + 2] = source[3 * x + 2];
  }
}

void copy_picture_row_clamped(const uint8_t* picture, int32_t s, int32_t level) {
  const uint8_t* source = picture + picture_start + picture_row_bytes * s;
  uint8_t* target = reinterpret_cast<uint8_t*>(Frame + frame_width * (frame_height - 1 - s));
  for (int32_t x = 0; x < frame_width; ++x) {
    for (int32_t c = 0; c < 3; ++c) {
      int32_t byte = source[3 * x + c];
      target[4 * x + c] = static_cast<uint8_t>(byte < level ? byte : level);
    }
  }
}
