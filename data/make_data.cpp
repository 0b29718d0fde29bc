// make-data: writes data.qvx, the intro's seven blocks in their order and
// sizes, from the glyph art, the picture painters and the music module kept
// in this folder. The same bytes on every run and every machine.
//   make-data OUTPUT FONT_ART [--preview DIR]
//   make-data --icons DIR SIZE...
//   make-data --maskable-icons DIR SIZE...
//   make-data --ico FILE SIZE...
// With --preview, PNG views of the blocks' pictures go to DIR as well.
// --icons writes the desktop's icon at each size, as an icon theme keeps
// them: DIR/SIZExSIZE/apps/qvx-iv.png. --maskable-icons writes the icon a
// home screen cuts to its own shape (the web page's) as
// DIR/SIZExSIZE/apps/qvx-iv-maskable.png. --ico writes them into one Windows
// icon file, each size a PNG image in it (sizes 1 to 256).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/data_pack.h"
#include "data/font_strip.h"
#include "data/icons.h"
#include "data/music_module.h"
#include "data/pictures.h"
#include "data/tga.h"
#include "capture/png_io.h"

namespace {

constexpr int32_t key_entry = 255;  // the colour map's entry of the holes

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "make-data: %s\n", message.c_str());
  std::exit(1);
}

void append(std::vector<uint8_t>& pack, const std::vector<uint8_t>& block, size_t size,
            const char* name) {
  if (block.size() != size)
    fail(std::string(name) + " came out " + std::to_string(block.size()) + " bytes");
  pack.insert(pack.end(), block.begin(), block.end());
}

std::vector<uint8_t> music_block() {
  std::vector<uint8_t> module = make_music_module();
  if (module.size() > music_module_size) fail("the music module is larger than its block");
  module.resize(music_module_size, 0);
  return module;
}

// 255 colours for the picture, and entry 255 alone with the key's green.
IndexedImage background_colours(const Image& picture, const std::vector<uint8_t>& holes) {
  IndexedImage image = reduce_colours(picture, key_entry, &holes);
  for (int32_t e = 0; e < key_entry; ++e)
    if (image.map[e][1] == key_green) image.map[e][1] = key_green - 1;
  image.map[key_entry][0] = 0;
  image.map[key_entry][1] = key_green;
  image.map[key_entry][2] = 0;
  for (size_t i = 0; i < holes.size(); ++i)
    if (holes[i]) image.index[i] = key_entry;
  return image;
}

// Previews: pixels as the intro decodes them, blue in the low byte.
uint32_t frame_pixel(uint8_t red, uint8_t green, uint8_t blue) {
  return (uint32_t{red} << 16) | (uint32_t{green} << 8) | blue;
}

void preview_png(const std::string& path, const std::vector<uint32_t>& pixels, int32_t w,
                 int32_t h) {
  if (!write_png(path, pixels.data(), w, h)) fail("cannot write " + path);
}

void preview_truecolour(const std::string& path, const std::vector<uint8_t>& tga) {
  std::vector<uint32_t> pixels(640 * 480);
  for (int32_t s = 0; s < 480; ++s)
    for (int32_t x = 0; x < 640; ++x) {
      const uint8_t* p = tga.data() + tga_header_size + 3 * (640 * s + x);
      pixels[(479 - s) * 640 + x] = frame_pixel(p[2], p[1], p[0]);
    }
  preview_png(path, pixels, 640, 480);
}

// The background with its holes shown as a magenta check.
void preview_background(const std::string& path, const std::vector<uint8_t>& tga) {
  std::vector<uint32_t> pixels(640 * 480);
  for (int32_t r = 0; r < 480; ++r)
    for (int32_t x = 0; x < 640; ++x) {
      const uint8_t* entry = tga.data() + 18 + 3 * tga[786 + 640 * (479 - r) + x];
      bool key = entry[1] == key_green;
      bool check = ((x / 8) + (r / 8)) % 2 == 0;
      pixels[r * 640 + x] =
          key ? (check ? 0xC020C0u : 0x601060u) : frame_pixel(entry[2], entry[1], entry[0]);
    }
  preview_png(path, pixels, 640, 480);
}

// The texture tiled 2 x 2, so that a seam would show.
void preview_texture(const std::string& path, const std::vector<uint8_t>& tga) {
  std::vector<uint32_t> pixels(512 * 512);
  for (int32_t r = 0; r < 512; ++r)
    for (int32_t x = 0; x < 512; ++x) {
      const uint8_t* entry = tga.data() + 18 + 3 * tga[786 + 256 * (255 - r % 256) + x % 256];
      // The map is stored with red and blue exchanged.
      pixels[r * 512 + x] = frame_pixel(entry[0], entry[1], entry[2]);
    }
  preview_png(path, pixels, 512, 512);
}

// The glyph strip four times its size, black and red ink on the panel's colour.
void preview_font(const std::string& path, const std::vector<uint8_t>& strip) {
  const int32_t zoom = 4, w = 640 * zoom, h = 2 * 9 * zoom + 8;
  std::vector<uint32_t> pixels(static_cast<size_t>(w) * h, 0xD8DCF0u);
  for (int32_t band = 0; band < 2; ++band)
    for (int32_t r = 0; r < 9 * zoom; ++r)
      for (int32_t x = 0; x < w; ++x)
        if (strip[(r / zoom) * 640 + x / zoom])
          pixels[static_cast<size_t>(band * (9 * zoom + 8) + r) * w + x] = band ? 0xF51029u : 0;
  preview_png(path, pixels, w, h);
}

void write_icons(const std::string& dir, int count, char** sizes, bool maskable) {
  for (int i = 0; i < count; ++i) {
    const int32_t size = std::atoi(sizes[i]);
    if (size < 1 || size > 1024 || (maskable && size % 2 != 0))
      fail(std::string("not an icon size: ") + sizes[i]);
    const std::string folder =
        dir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::string path = folder + (maskable ? "/qvx-iv-maskable.png" : "/qvx-iv.png");
    const std::vector<uint32_t> pixels = maskable ? draw_maskable_icon(size) : draw_icon(size);
    if (!write_png_rgba(path, pixels.data(), size, size)) fail("cannot write " + path);
  }
}

void put_le(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A Windows icon file: its directory (6 bytes, then 16 for each image) and
// the images as PNG files, in the order of the sizes.
void write_ico(const std::string& path, int count, char** sizes) {
  std::vector<std::vector<uint8_t>> images;
  std::vector<int32_t> sides;
  const std::string scratch = path + ".image.png";
  for (int i = 0; i < count; ++i) {
    const int32_t size = std::atoi(sizes[i]);
    if (size < 1 || size > 256) fail(std::string("not an icon size for --ico: ") + sizes[i]);
    if (!write_png_rgba(scratch, draw_icon(size).data(), size, size))
      fail("cannot write " + scratch);
    std::FILE* file = std::fopen(scratch.c_str(), "rb");
    if (file == nullptr) fail("cannot read " + scratch);
    std::vector<uint8_t> bytes;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
      bytes.push_back(static_cast<uint8_t>(c));
    std::fclose(file);
    images.push_back(bytes);
    sides.push_back(size);
  }
  std::remove(scratch.c_str());
  std::vector<uint8_t> out;
  put_le(out, 0, 2);  // reserved
  put_le(out, 1, 2);  // an icon
  put_le(out, static_cast<uint32_t>(count), 2);
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(count);
  for (size_t i = 0; i < images.size(); ++i) {
    put_le(out, static_cast<uint32_t>(sides[i] & 0xFF), 1);  // 0 stands for 256
    put_le(out, static_cast<uint32_t>(sides[i] & 0xFF), 1);
    put_le(out, 0, 2);   // no palette, reserved
    put_le(out, 1, 2);   // planes
    put_le(out, 32, 2);  // bits a pixel
    put_le(out, static_cast<uint32_t>(images[i].size()), 4);
    put_le(out, offset, 4);
    offset += static_cast<uint32_t>(images[i].size());
  }
  for (const std::vector<uint8_t>& image : images)
    out.insert(out.end(), image.begin(), image.end());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(out.data(), 1, out.size(), file) != out.size() ||
      std::fclose(file) != 0)
    fail("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 4 && (std::strcmp(argv[1], "--icons") == 0 ||
                    std::strcmp(argv[1], "--maskable-icons") == 0)) {
    write_icons(argv[2], argc - 3, argv + 3, std::strcmp(argv[1], "--maskable-icons") == 0);
    return 0;
  }
  if (argc >= 4 && std::strcmp(argv[1], "--ico") == 0) {
    write_ico(argv[2], argc - 3, argv + 3);
    return 0;
  }
  if (argc != 3 && !(argc == 5 && std::strcmp(argv[3], "--preview") == 0)) {
    std::fprintf(
        stderr,
        "usage: make-data OUTPUT FONT_ART [--preview DIR]\n       make-data --icons DIR SIZE...\n"
        "       make-data --maskable-icons DIR SIZE...\n       make-data --ico FILE SIZE...\n");
    return 2;
  }
  const std::string output = argv[1];
  std::vector<uint8_t> font = make_font_strip(argv[2]);
  std::vector<uint8_t> holes;
  Image background_picture = paint_background_picture(holes);
  std::vector<uint8_t> background =
      colour_mapped_tga(background_colours(background_picture, holes), true, false);
  std::vector<uint8_t> closing = truecolour_tga(paint_closing_picture());
  std::vector<uint8_t> title = truecolour_tga(paint_title_picture());
  std::vector<uint8_t> texture =
      colour_mapped_tga(reduce_colours(paint_texture_picture(), 256, nullptr), false, true);

  std::vector<uint8_t> pack;
  pack.reserve(data_pack_size);
  append(pack, font, font_strip_size, "FontStrip");
  append(pack, std::vector<uint8_t>(spare_block_size, 0), spare_block_size, "SpareBlock");
  append(pack, music_block(), music_module_size, "MusicModule");
  append(pack, background, background_image_size, "BackgroundImage");
  append(pack, closing, closing_picture_size, "ClosingPicture");
  append(pack, title, title_picture_size, "TitlePicture");
  append(pack, texture, texture_image_size, "TextureImage");
  if (pack.size() != data_pack_size) fail("the data file came out the wrong size");

  std::FILE* file = std::fopen(output.c_str(), "wb");
  if (!file) fail("cannot write " + output);
  bool written = std::fwrite(pack.data(), 1, pack.size(), file) == pack.size();
  if (std::fclose(file) != 0 || !written) fail("cannot write " + output);

  if (argc == 5) {
    const std::string dir = argv[4];
    preview_truecolour(dir + "/title.png", title);
    preview_truecolour(dir + "/closing.png", closing);
    preview_background(dir + "/background.png", background);
    preview_texture(dir + "/texture.png", texture);
    preview_font(dir + "/font.png", font);
  }
  return 0;
}
