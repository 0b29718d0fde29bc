#include "assets/data_pack.h"

#include <cstdio>
#include <cstring>

uint8_t* BackgroundImage = nullptr;
uint8_t* SpareBlock = nullptr;
uint8_t* TitlePicture = nullptr;
uint8_t* ClosingPicture = nullptr;
uint8_t* TextureImage = nullptr;
uint8_t* MusicModule = nullptr;
uint8_t* FontStrip = nullptr;

void allocate_blocks() {
  // A failed allocation throws and ends the program before anything is shown.
  BackgroundImage = new uint8_t[background_image_size]();
  SpareBlock = new uint8_t[spare_buffer_size]();
  TitlePicture = new uint8_t[title_picture_size]();
  ClosingPicture = new uint8_t[closing_picture_size]();
  TextureImage = new uint8_t[texture_image_size]();
  MusicModule = new uint8_t[music_module_size]();
  FontStrip = new uint8_t[font_strip_size]();
}

namespace {

// Whatever part of the block the file does not hold is left zero rather than stale.
bool read_block(std::FILE* file, uint8_t* buffer, uint32_t size) {
  std::memset(buffer, 0, size);
  return std::fread(buffer, 1, size, file) == size;
}

}  // namespace

bool read_data_pack(const char* file_name) {
  std::FILE* file = std::fopen(file_name, "rb");
  if (file == nullptr) return false;
  // Every block is read even after a short one, so that nothing stale stays.
  bool whole = read_block(file, FontStrip, font_strip_size);
  whole = read_block(file, SpareBlock, spare_block_size) && whole;
  whole = read_block(file, MusicModule, music_module_size) && whole;
  whole = read_block(file, BackgroundImage, background_image_size) && whole;
  whole = read_block(file, ClosingPicture, closing_picture_size) && whole;
  whole = read_block(file, TitlePicture, title_picture_size) && whole;
  whole = read_block(file, TextureImage, texture_image_size) && whole;
  std::fclose(file);
  return whole;
}
