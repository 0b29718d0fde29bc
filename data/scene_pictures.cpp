// The running scene's frame and the rotozoom's texture.
#include <cmath>

#include "data/big_letters.h"
#include "data/pictures.h"

namespace {

constexpr int32_t width = 640;
constexpr int32_t height = 480;

// The scene: an upper band (rows 0-179) and a lower band (420-479) of
// metal with holes; between them a light text panel on the left and a dark
// well for the snake on the right. Holes stay inside the bands.
constexpr int32_t upper_band_end = 180;
constexpr int32_t lower_band_start = 420;
constexpr int32_t panel_left = 4, panel_top = 199, panel_right = 483, panel_bottom = 382;
constexpr int32_t well_left = 488, well_top = 195, well_right = 636, well_bottom = 401;

bool inside_round_rect(double x, double y, double left, double top, double right, double bottom,
                       double radius) {
  if (x < left || x > right || y < top || y > bottom) return false;
  double cx = x < left + radius ? left + radius : (x > right - radius ? right - radius : x);
  double cy = y < top + radius ? top + radius : (y > bottom - radius ? bottom - radius : y);
  double dx = x - cx, dy = y - cy;
  return dx * dx + dy * dy <= radius * radius;
}

// Brushed dark metal, blue going violet downwards, with a broad diagonal sheen.
Rgb plate(int32_t x, int32_t y) {
  double grain = hash01(y, 0, 41) * 0.6 + hash01(x / 3, y, 42) * 0.4;
  Rgb base = mix(hex(0x1C1A4E), hex(0x2C1A56), static_cast<double>(y % 240) / 240);
  double across = (x - 1.6 * (y % 240) - 200) / 150.0;
  double sheen = 1 / (1 + across * across);
  return add(add(base, scale(hex(0x0C0C18), grain - 0.5)), scale(hex(0x1A1C3A), sheen));
}

// A domed rivet head.
void paint_rivet(Image& image, double cx, double cy) {
  const double radius = 3.5;
  auto inside = [&](double x, double y) {
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
  };
  auto shade = [&](const ShapeSample& s) {
    if (s.inside) return scale(hex(0x9A8CC8), bevel_light(s.in_x, s.in_y, s.inner, radius, 1.5));
    double shadow = 0.6 * (1 - smoothstep(0, 2.5, s.shadow));
    return scale(s.backdrop, 1 - shadow);
  };
  ShapeArea area{static_cast<int32_t>(cx) - 8,
                 static_cast<int32_t>(cy) - 8,
                 static_cast<int32_t>(cx) + 10,
                 static_cast<int32_t>(cy) + 10,
                 1.5,
                 1.5};
  paint_shape(image, area, inside, shade);
}

// A polished horizontal bar, rows top to bottom exclusive.
void paint_bar(Image& image, int32_t top, int32_t bottom) {
  const std::vector<Stop> bar = {{0.0, hex(0x3A2C10)}, {0.15, hex(0xFFE6A0)}, {0.35, hex(0xE0A84A)},
                                 {0.6, hex(0x8A5418)}, {0.85, hex(0x3A1E08)}, {1.0, hex(0x120A04)}};
  for (int32_t y = top; y < bottom; ++y)
    for (int32_t x = 0; x < width; ++x)
      image.at(x, y) = gradient(bar, (y + 0.5 - top) / (bottom - top));
}

// Cuts holes into the metal with a gold lip and a bevel falling into them.
void cut_holes(Image& image, const ShapeArea& area,
               const std::function<bool(double, double)>& inside, std::vector<uint8_t>& holes) {
  auto shade = [](const ShapeSample& s) {
    if (s.inside) return hex(0x000000);
    if (s.outer < 2.5) {
      return scale(hex(0xF0C060), bevel_light(s.out_x, s.out_y, 0, 1, 1.2) * 0.85);
    }
    if (s.outer < 3.5) return hex(0x06040C);
    double depth = s.outer - 3.5;
    if (depth < 5)
      return scale(s.backdrop, 0.4 + 0.6 * bevel_light(s.out_x, s.out_y, depth, 5, 1.0));
    double shadow = 0.6 * (1 - smoothstep(0, 6, s.shadow));
    return scale(s.backdrop, 1 - shadow);
  };
  paint_shape(image, area, inside, shade, &holes);
}

void paint_upper_band(Image& image, std::vector<uint8_t>& holes) {
  for (int32_t y = 0; y < upper_band_end; ++y)
    for (int32_t x = 0; x < width; ++x) image.at(x, y) = plate(x, y);
  // Engraved groove along the top.
  for (int32_t x = 0; x < width; ++x) {
    image.at(x, 8) = scale(image.at(x, 8), 0.4);
    image.at(x, 9) = add(image.at(x, 9), hex(0x303050));
  }
  // The event's name cut right through the metal.
  Lettering logo{
      .text = "QVX IV", .left = 26, .top = 26, .unit = 10, .spacing = 1.5, .slant = 0.18};
  ShapeArea logo_area{0, 4, 480, 176, 4, 5};
  cut_holes(
      image, logo_area, [&](double x, double y) { return inside_lettering(logo, x, y); }, holes);
  // A round vent with slats on the right.
  const double vent_x = 560, vent_y = 80, vent_r = 63;
  auto vent = [&](double x, double y) {
    double dx = x - vent_x, dy = y - vent_y;
    if (dx * dx + dy * dy > vent_r * vent_r) return false;
    double slat = std::fmod(y - (vent_y - vent_r) + 1000, 16.0);
    return slat >= 5;
  };
  cut_holes(image, ShapeArea{480, 6, 640, 170, 4, 5}, vent, holes);
  const LetterLook engraved{LetterLook::gold, 1, 0, 1, 2, 2, 2, 0.7, 0, Rgb{}};
  paint_lettering(image,
                  Lettering{.text = "VELMORA AND ZARN",
                            .left = 30,
                            .top = 148,
                            .unit = 1.3,
                            .spacing = 1.6,
                            .slant = 0.12},
                  engraved);
  paint_lettering(
      image,
      centred_lettering(
          {.text = "INVITATION", .top = 158, .unit = 1.1, .spacing = 1.6, .slant = 0.12}, vent_x),
      engraved);
  for (double x : {10.0, 630.0})
    for (double y : {18.0, 160.0}) paint_rivet(image, x, y);
  paint_bar(image, 170, 186);
}

void paint_middle(Image& image) {
  for (int32_t y = 186; y < 412; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      Rgb colour = mix(hex(0x100C2E), hex(0x1A1040), (y - 186) / 226.0);
      if ((x + y) % 8 == 0) colour = add(colour, hex(0x06060E));  // fine diagonal pinstripes
      image.at(x, y) = colour;
    }
  }
  // The snake's dark well, with a faint grid.
  auto well = [](double x, double y) {
    return inside_round_rect(x, y, well_left, well_top, well_right, well_bottom, 8);
  };
  auto well_shade = [](const ShapeSample& s) {
    if (s.inside) {
      Rgb colour = mix(hex(0x040414), hex(0x0C0A2A), (s.y - well_top) / (well_bottom - well_top));
      int32_t gx = static_cast<int32_t>(s.x) - well_left, gy = static_cast<int32_t>(s.y) - well_top;
      if (gx % 16 == 8 || gy % 16 == 8) colour = add(colour, hex(0x0E1838));
      // A sunken edge: dark where the light cannot reach, lit on the far side.
      if (s.inner < 4)
        colour = scale(colour, 0.5 + 0.9 * bevel_light(-s.in_x, -s.in_y, s.inner, 4, 1.4));
      return colour;
    }
    if (s.outer < 2) return scale(hex(0xE0A84A), bevel_light(-s.out_x, -s.out_y, 0, 1, 1.2) * 0.8);
    return s.backdrop;
  };
  paint_shape(image, ShapeArea{well_left - 4, well_top - 4, well_right + 4, well_bottom + 4, 0, 0},
              well, well_shade);
  // The light text panel, raised, with a gold edge and a shadow.
  auto panel = [](double x, double y) {
    return inside_round_rect(x, y, panel_left, panel_top, panel_right, panel_bottom, 7);
  };
  auto panel_shade = [](const ShapeSample& s) {
    if (s.inside) {
      double t = (s.y - panel_top) / (panel_bottom - panel_top);
      Rgb colour = mix(hex(0xE4E6F6), hex(0xC4C8E6), t);
      colour = add(colour, scale(hex(0x040404), hash01(static_cast<int32_t>(s.y), 7, 5) - 0.5));
      if (s.inner < 3)
        colour = scale(colour, 0.55 + 0.5 * bevel_light(s.in_x, s.in_y, s.inner, 3, 1.3));
      return colour;
    }
    if (s.outer < 2) return scale(hex(0xF0C060), bevel_light(-s.out_x, -s.out_y, 0, 1, 1.2) * 0.85);
    if (s.outer < 3) return hex(0x06040C);
    double shadow = 0.7 * (1 - smoothstep(0, 7, s.shadow));
    return scale(s.backdrop, 1 - shadow);
  };
  paint_shape(image, ShapeArea{0, 190, 500, 400, 5, 6}, panel, panel_shade);
}

void paint_lower_band(Image& image, std::vector<uint8_t>& holes) {
  paint_bar(image, 406, 422);
  for (int32_t y = 422; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) image.at(x, y) = plate(x, y);
  // A long window divided by struts.
  auto window = [](double x, double y) {
    if (!inside_round_rect(x, y, 14, 430, 626, 471, 12)) return false;
    double strut = std::fmod(x - 14, 88.0);
    return strut >= 6 || x < 20;
  };
  cut_holes(image, ShapeArea{0, 422, 640, 480, 3, 4}, window, holes);
  for (double x : {6.0, 634.0}) paint_rivet(image, x, 451);
}

}  // namespace

Image paint_background_picture(std::vector<uint8_t>& holes) {
  Image image(width, height);
  holes.assign(static_cast<size_t>(width) * height, 0);
  paint_middle(image);
  paint_upper_band(image, holes);
  paint_lower_band(image, holes);
  // Rows between the bands are never redrawn by the rotozoom: no holes there.
  for (int32_t y = upper_band_end; y < lower_band_start; ++y)
    for (int32_t x = 0; x < width; ++x) holes[static_cast<size_t>(y) * width + x] = 0;
  return image;
}

Image paint_texture_picture() {
  constexpr int32_t size = 256;
  constexpr int32_t tile = 64;
  Image image(size, size);
  for (int32_t y = 0; y < size; ++y) {
    for (int32_t x = 0; x < size; ++x) {
      // Whole periods across the texture only, so that it tiles.
      double plasma = sine(2 * pi * x / size * 2) + sine(2 * pi * y / size * 3) +
                      sine(2 * pi * (x + y) / size) + sine(2 * pi * (x - 2 * y) / size);
      double p = (plasma + 4) / 8;
      bool dark = ((x / tile) + (y / tile)) % 2 == 0;
      Rgb colour =
          dark ? mix(hex(0x1A2C8C), hex(0x3A70E0), p) : mix(hex(0x5A1878), hex(0xC040A0), p);
      // Each tile raised by a bevel, lit from the upper left.
      int32_t tx = x % tile, ty = y % tile;
      int32_t edge = std::min(std::min(tx, ty), std::min(tile - 1 - tx, tile - 1 - ty));
      if (edge < 4) {
        bool lit = (tx < 4 && tx <= tile - 1 - ty) || (ty < 4 && ty <= tile - 1 - tx);
        colour =
            lit ? mix(colour, hex(0xFFFFFF), 0.45 - 0.08 * edge) : scale(colour, 0.45 + 0.1 * edge);
      }
      image.at(x, y) = colour;
    }
  }
  // An emblem in every tile: the event's letters, gold on blue and chrome on purple.
  const char letters[] = "QVXI";
  for (int32_t row = 0; row < size / tile; ++row) {
    for (int32_t column = 0; column < size / tile; ++column) {
      char letter = letters[(row + 2 * column) % 4];
      double unit = 3.6;
      double letter_width = (letter == 'I' ? 2 : 7) * unit;
      Lettering mark{.text = std::string(1, letter),
                     .left = column * tile + (tile - letter_width) / 2 - 3,
                     .top = row * tile + 12.0,
                     .unit = unit,
                     .spacing = 0,
                     .slant = 0.15};
      bool dark = (row + column) % 2 == 0;
      LetterLook look{
          dark ? LetterLook::gold : LetterLook::chrome, 2.2, 0, 1.2, 3, 3, 3, 0.6, 0, Rgb{}};
      paint_lettering(image, mark, look);
    }
  }
  // Lift every channel above 30: the shaded boxes subtract 30 without saturating.
  for (Rgb& p : image.pixels) {
    p.r = 40 + p.r * (215.0 / 255);
    p.g = 40 + p.g * (215.0 / 255);
    p.b = 40 + p.b * (215.0 / 255);
  }
  return image;
}
