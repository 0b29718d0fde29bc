#include "assets/data_pack.h"

#include <cstdio>
#include <cstring>

#include "intro/driver.h"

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

// A short file leaves the rest of the block zero rather than stale.
void read_block(std::FILE* file, uint8_t* buffer, uint32_t size) {
  std::memset(buffer, 0, size);
  size_t got = std::fread(buffer, 1, size, file);
  (void)got;
}

}  // namespace

void load_data_pack(const char* file_name) {
  std::FILE* file = std::fopen(file_name, "rb");
  if (file == nullptr) fatal_exit("Error reading data, get a fresh copy.");
  std::fseek(file, 0, SEEK_SET);
  read_block(file, FontStrip, font_strip_size);
  read_block(file, SpareBlock, spare_block_size);
  read_block(file, MusicModule, music_module_size);
  read_block(file, BackgroundImage, background_image_size);
  read_block(file, ClosingPicture, closing_picture_size);
  read_block(file, TitlePicture, title_picture_size);
  read_block(file, TextureImage, texture_image_size);
  // A short file is no error, but a name that cannot be read at all (a
  // folder, a failing disk) is no data file either.
  const bool unreadable = std::ferror(file) != 0;
  std::fclose(file);
  if (unreadable) fatal_exit("Error reading data, get a fresh copy.");
}
