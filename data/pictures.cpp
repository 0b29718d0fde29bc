/*
 * Paints the two still pictures that open and close the intro, each computed from noise, distance
 * formulas and lettering rather than loaded. Both follow the same path: one Image is passed from
 * painter to painter, and each adds to or blends with the pixels already there. The order
 * therefore matters: the sky overwrites every pixel, the planet then covers its lower part, and
 * lights and lettering go on top. Fixed seeds select the noise for each picture.
 */
#include "data/pictures.h"

#include <cmath>

#include "data/big_letters.h"

namespace {

// The planet and the lettering are centred with this constant, while the loops run to image.width,
// so an image of another width would come out off-centre.
constexpr int32_t width = 640;
constexpr int32_t height = 480;

// Deep space: a dark sky gradient, a violet nebula and stars.
void paint_space(Image& image, uint32_t seed, Rgb nebula_low, Rgb nebula_high) {
  const std::vector<Stop> sky = {
      {0.0, hex(0x020212)}, {0.45, hex(0x090A2C)}, {0.8, hex(0x160C3A)}, {1.0, hex(0x24104A)}};
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      Rgb colour = gradient(sky, static_cast<double>(y) / image.height);
      // Noise shifts the coordinates at which the cloud noise is read, which bends the cloud into
      // wisps. The +5 and the separate seeds keep the x and y shifts from being the same field.
      double wx = x / 150.0 + 0.8 * fbm(x / 90.0, y / 90.0, 3, seed + 11);
      double wy = y / 150.0 + 0.8 * fbm(x / 90.0 + 5, y / 90.0, 3, seed + 12);
      double cloud = fbm(wx, wy, 5, seed);
      double dense = smoothstep(0.42, 0.78, cloud);
      // The bright threshold lies inside the dense range, so the second colour appears only in the
      // cores: a cloud value of 0.5 gets some of the low colour and none of the high one.
      double bright = smoothstep(0.62, 0.9, cloud);
      colour = add(colour, scale(nebula_low, dense * 0.55));
      colour = add(colour, scale(nebula_high, bright * 0.5));
      image.at(x, y) = colour;
    }
  }
  // Stars must come after the loop, which assigns every pixel and would erase them.
  add_stars(image, 0, image.height, 14, seed + 3);
}

// A planet's limb rising from the bottom edge, lit from above with a blue atmosphere.
void paint_planet(Image& image, double horizon, Rgb atmosphere, uint32_t seed) {
  const double radius = 1400;
  const double cx = width / 2.0;
  // The centre lies one radius below the horizon, so the limb's top touches it at mid-width. With
  // horizon 404 the limb sinks to about 441 at the left and right edges.
  const double cy = horizon + radius;
  for (int32_t y = 0; y < image.height; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      double dx = x + 0.5 - cx;
      double dy = y + 0.5 - cy;
      double d = std::sqrt(dx * dx + dy * dy) - radius;  // < 0 on the planet
      Rgb colour = image.at(x, y);
      if (d > 0) {
        // The glow halves 14 pixels above the limb; the smoothstep then takes its long tail down
        // to zero at 120 pixels.
        double haze = 1 / (1 + (d / 14) * (d / 14));
        colour = add(colour, scale(atmosphere, 0.9 * haze * (1 - smoothstep(40, 120, d))));
      } else {
        double depth = -d;
        double lat = depth / 90;
        double bands = tiled_fbm(x / 70.0, lat * 6, 64, 4, seed);
        Rgb ground = mix(hex(0x0A0C2A), hex(0x2A1C5A), bands);
        ground = mix(ground, hex(0x040414), smoothstep(0, 1, lat));
        double limb = 1 / (1 + (depth / 3) * (depth / 3));
        double inner = 1 / (1 + (depth / 18) * (depth / 18));
        colour = add(ground, add(scale(atmosphere, 0.7 * inner), scale(hex(0xE8F4FF), 0.9 * limb)));
        // anti-alias the limb
        if (depth < 1) colour = mix(image.at(x, y), colour, depth);
      }
      image.at(x, y) = colour;
    }
  }
}

// A horizontal flare streak with a bright middle.
void paint_streak(Image& image, double cx, double cy, double half_length, Rgb colour) {
  // Rows are not clipped to the image, so cy must stay at least 8 pixels inside the top and bottom
  // edges. At the outermost rows the streak is down to about 2%, which hides the cut.
  for (int32_t y = static_cast<int32_t>(cy) - 8; y <= static_cast<int32_t>(cy) + 8; ++y) {
    for (int32_t x = 0; x < image.width; ++x) {
      double along = (x + 0.5 - cx) / half_length;
      double across = (y + 0.5 - cy) / 1.3;
      double k = (1 - smoothstep(0, 1, along < 0 ? -along : along)) / (1 + across * across);
      image.at(x, y) = add(image.at(x, y), scale(colour, k));
    }
  }
}

LetterLook logo_look() {
  return {.face = LetterLook::chrome,
          .bevel = 6,
          .rim = 3.5,
          .line = 1.5,
          .shadow_dx = 9,
          .shadow_dy = 12,
          .shadow_soft = 14,
          .shadow_alpha = 0.8,
          .glow_radius = 16,
          .glow = hex(0x5A3CC8)};
}

LetterLook small_look(LetterLook::Face face, Rgb glow) {
  return {.face = face,
          .bevel = 1.6,
          .rim = 0,
          .line = 1.2,
          .shadow_dx = 3,
          .shadow_dy = 3,
          .shadow_soft = 4,
          .shadow_alpha = 0.7,
          .glow_radius = 6,
          .glow = glow};
}

void paint_logo(Image& image, double top) {
  Lettering logo = centred_lettering(
      {.text = "QVX IV", .top = top, .unit = 14, .spacing = 1.5, .slant = 0.18}, width / 2.0);
  paint_lettering(image, logo, logo_look());
  // A glint where the light catches the Q's upper edge.
  add_glint(image, logo.left + 14 * 4.2, top + 2, 9, hex(0xFFF4E0));
}

}  // namespace

Image paint_title_picture() {
  Image image(width, height);
  paint_space(image, 101, hex(0x3A1870), hex(0x6A2C8C));
  paint_planet(image, 404, hex(0x2E7CFF), 7);
  paint_lettering(
      image,
      centred_lettering(
          {.text = "VELMORA AND ZARN", .top = 30, .unit = 2.6, .spacing = 1.6, .slant = 0.12},
          width / 2.0),
      small_look(LetterLook::gold, hex(0x6A3A10)));
  paint_lettering(
      image,
      centred_lettering({.text = "PRESENT", .top = 68, .unit = 1.5, .spacing = 3.2, .slant = 0.12},
                        width / 2.0),
      small_look(LetterLook::ice, hex(0x2A3C90)));
  paint_logo(image, 118);
  paint_streak(image, width / 2.0, 300, 260, hex(0x7FB4FF));
  add_glint(image, width / 2.0, 300, 7, hex(0xC8E0FF));
  paint_lettering(
      image,
      centred_lettering(
          {.text = "INVITATION", .top = 318, .unit = 3.4, .spacing = 3.4, .slant = 0.12},
          width / 2.0),
      small_look(LetterLook::ice, hex(0x3050C0)));
  return image;
}

Image paint_closing_picture() {
  Image image(width, height);
  paint_space(image, 202, hex(0x5A1450), hex(0x9A2C6C));
  paint_planet(image, 410, hex(0xFF5A9A), 9);
  // Uses the planet's horizon as its height, so the glint sits on the limb like a rising sun.
  add_glint(image, width / 2.0, 410, 22, hex(0xFFE0C8));
  paint_lettering(image,
                  centred_lettering(
                      {.text = "SEE YOU AT", .top = 52, .unit = 4.2, .spacing = 2.2, .slant = 0.12},
                      width / 2.0),
                  small_look(LetterLook::gold, hex(0x7A3A10)));
  paint_logo(image, 138);
  paint_lettering(
      image,
      centred_lettering(
          {.text = "THANKS FOR WATCHING", .top = 326, .unit = 2.2, .spacing = 2.2, .slant = 0.12},
          width / 2.0),
      small_look(LetterLook::ice, hex(0x7A2A80)));
  return image;
}
