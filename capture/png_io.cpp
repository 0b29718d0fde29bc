/*
 * Turns 32-bit pixels into PNG files and back through libpng, one row at a time. Both writers
 * share one routine and differ only in whether the top byte is stored as alpha; the reader brings
 * what it decodes to three bytes a pixel and packs them with the top byte 0. A libpng error jumps
 * back to the setjmp in the running function, which then skips to its clean-up and returns false.
 */
#include "capture/png_io.h"

#include <png.h>

#include <cstdio>

namespace {

// RGB, or RGBA with the alpha from the top byte.
bool write_rows(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height,
                bool alpha) {
  const int32_t channels = alpha ? 4 : 3;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Made before setjmp, so that a jump out of libpng does not pass over its destructor.
  std::vector<uint8_t> row(static_cast<size_t>(channels) * width);
  bool ok = false;
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    // Frames are many and large: fast compression keeps long captures quick.
    png_set_compression_level(png, 1);
    png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int32_t y = 0; y < height; ++y) {
      const uint32_t* source = pixels + static_cast<size_t>(y) * width;
      for (int32_t x = 0; x < width; ++x) {
        uint8_t* out = &row[static_cast<size_t>(channels) * x];
        // PNG wants red first: 0xFF336699 becomes 33 66 99, and then FF with alpha.
        out[0] = static_cast<uint8_t>(source[x] >> 16);
        out[1] = static_cast<uint8_t>(source[x] >> 8);
        out[2] = static_cast<uint8_t>(source[x]);
        if (alpha) out[3] = static_cast<uint8_t>(source[x] >> 24);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    ok = true;
  }
  png_destroy_write_struct(&png, info ? &info : nullptr);
  // fclose comes first so that the file is closed after a failure too; its result counts because
  // buffered bytes may fail to reach the disk only here.
  return std::fclose(file) == 0 && ok;
}

}  // namespace

bool write_png(const std::string& path, const uint32_t* pixels, int32_t width, int32_t height) {
  return write_rows(path, pixels, width, height, false);
}

bool write_png_rgba(const std::string& path, const uint32_t* pixels, int32_t width,
                    int32_t height) {
  return write_rows(path, pixels, width, height, true);
}

// On false, the size and pixels may already be overwritten: they are set before the rows are
// decoded.
bool read_png(const std::string& path, std::vector<uint32_t>& pixels, int32_t& width,
              int32_t& height) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  bool ok = false;
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_read_info(png, info);
    // Palette, low-depth, 16-bit, gray and alpha images all become 8-bit RGB, which the 3 * x
    // indexing below relies on.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_strip_alpha(png);
    // Must follow the conversions: the row size asked for below then counts converted bytes.
    png_read_update_info(png, info);
    width = static_cast<int32_t>(png_get_image_width(png, info));
    height = static_cast<int32_t>(png_get_image_height(png, info));
    std::vector<uint8_t> row(png_get_rowbytes(png, info));
    pixels.assign(static_cast<size_t>(width) * height, 0);
    for (int32_t y = 0; y < height; ++y) {
      png_read_row(png, row.data(), nullptr);
      for (int32_t x = 0; x < width; ++x)
        pixels[static_cast<size_t>(y) * width + x] =
            (uint32_t{row[3 * x]} << 16) | (uint32_t{row[3 * x + 1]} << 8) | row[3 * x + 2];
    }
    png_read_end(png, nullptr);
    ok = true;
  }
  png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
  std::fclose(file);
  return ok;
}
