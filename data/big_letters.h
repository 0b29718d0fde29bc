#pragma once
// The large display letters of the pictures, and the painter that gives any
// shape its bevel, rim, shadow and glow. The letters are our own design: each
// is a few straight-edged polygons on a grid 10 units tall (stems 2 units),
// listed in big_letters.cpp.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/art.h"

// One line of large letters on the screen.
struct Lettering {
  std::string text;      // A-Z, '!', '.', space
  double left = 0;       // pixels, the first letter's box before slanting
  double top = 0;        // pixels, the letters' top edge
  double unit = 1;       // pixels per design unit; letters are 10 units tall
  double spacing = 1.5;  // units between letters; a space is 3.5 units
  double slant = 0;      // rightward lean per unit of height, e.g. 0.2
};

double lettering_width(const Lettering& lettering);  // pixels, without the slant
// The line centred on column centre_x (slant included); its left is set here.
Lettering centred_lettering(Lettering lettering, double centre_x);
bool inside_lettering(const Lettering& lettering, double x, double y);

// What the shader of paint_shape knows about one sub-pixel sample.
struct ShapeSample {
  double x = 0, y = 0;  // screen position, pixels
  bool inside = false;
  double inner = 0;             // pixels to the outline, inside (0 outside)
  double outer = 0;             // pixels to the outline, outside (0 inside)
  double in_x = 0, in_y = 0;    // unit direction of rising `inner` (into the shape)
  double out_x = 0, out_y = 0;  // unit direction of rising `outer` (away from it)
  double shadow = 0;            // `outer` at the point shadow_dx, shadow_dy up-left
  Rgb backdrop;                 // the picture's pixel before painting
};

struct ShapeArea {
  int32_t left, top, right, bottom;  // pixels, right and bottom exclusive
  double shadow_dx = 0, shadow_dy = 0;
};

// Paints the shape over `area` with 4 x 4 samples a pixel through `shade`.
// With `key` set (one byte a pixel of the image), pixels at least half inside
// the shape are marked there.
void paint_shape(Image& image, const ShapeArea& area,
                 const std::function<bool(double, double)>& inside,
                 const std::function<Rgb(const ShapeSample&)>& shade,
                 std::vector<uint8_t>* key = nullptr);

// Ready-made materials: a light from the upper left over a bevel `bevel`
// pixels wide. `t` runs 0..1 from the top of the letters to their bottom.
Rgb chrome_face(const ShapeSample& s, double t, double bevel);
Rgb gold_face(const ShapeSample& s, double t, double bevel);
Rgb ice_face(const ShapeSample& s, double t, double bevel);
// Brightness of a bevel whose surface rises along (dir_x, dir_y): 0..~1.3.
double bevel_light(double dir_x, double dir_y, double depth, double bevel, double steepness);

// A finished look for a line of letters: face, gold rim, dark line, shadow, glow.
struct LetterLook {
  enum Face { chrome, gold, ice } face = chrome;
  double bevel = 2;                     // pixels of bevel inside the letters
  double rim = 0;                       // pixels of gold chamfer round the letters
  double line = 1;                      // pixels of dark outline outside the rim
  double shadow_dx = 3, shadow_dy = 3;  // pixels, down and right
  double shadow_soft = 4;               // pixels of penumbra
  double shadow_alpha = 0.6;            // 0..1
  double glow_radius = 0;               // pixels; 0 for none
  Rgb glow;                             // added light at the outline
};

void paint_lettering(Image& image, const Lettering& lettering, const LetterLook& look);
