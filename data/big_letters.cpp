/*
 * Turns short outline texts into large letters and paints them with metal faces, rims, shadow and
 * glow. The outlines are parsed once into a table, and inside_lettering uses it to tell whether a
 * point of the picture lies in the text. paint_lettering hands that test and a shading function to
 * paint_shape, which tests a fine grid of samples, measures their distances to the outline with
 * distance_to and averages the shaded samples into pixels. The faces take their colour from a
 * gradient down the letter and their light from bevel_light. A character without a design, or a
 * malformed point, ends the program.
 */
#include "data/big_letters.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

namespace {

// Each letter: its width in units and its outline as a list of parts, x
// rightwards and y downwards from the top-left corner, 10 units tall.
//   P x,y x,y ...   a polygon added to the letter
//   R x y w h       a rectangle added
//   C x,y x,y ...   a polygon cut out of what is there so far
// Parts apply in order, so a part after a cut can fill the cut again.
struct LetterDesign {
  char letter;
  double width;
  const char* parts;
};

const LetterDesign letter_designs[] = {
    {'A', 7, "P 0,2 2,0 5,0 7,2 7,10 5,10 5,6 2,6 2,10 0,10; C 2,2 5,2 5,4 2,4"},
    {'B', 7,
     "P 0,0 5.5,0 7,1.5 7,3.8 6,5 7,6.2 7,8.5 5.5,10 0,10; C 2,2 5,2 5,4 2,4; C 2,6 5,6 5,8 2,8"},
    {'C', 7, "P 2,0 7,0 7,2 2,2 2,8 7,8 7,10 2,10 0,8 0,2"},
    {'D', 7, "P 0,0 5,0 7,2 7,8 5,10 0,10; C 2,2 5,2 5,8 2,8"},
    {'E', 7, "P 0,0 7,0 7,2 2,2 2,4 6,4 6,6 2,6 2,8 7,8 7,10 0,10"},
    {'F', 7, "P 0,0 7,0 7,2 2,2 2,4 6,4 6,6 2,6 2,10 0,10"},
    {'G', 7, "P 2,0 7,0 7,2 2,2 2,8 5,8 5,6 4,6 4,4 7,4 7,10 2,10 0,8 0,2"},
    {'H', 7, "R 0 0 2 10; R 5 0 2 10; R 2 4 3 2"},
    {'I', 2, "R 0 0 2 10"},
    {'K', 7, "R 0 0 2 10; P 2,4 5,0 7.5,0 3,6 2,6; P 3.2,4.4 7.5,10 5,10 2,6"},
    {'L', 7, "P 0,0 2,0 2,8 7,8 7,10 0,10"},
    {'M', 8, "R 0 0 2 10; R 6 0 2 10; P 2,0 4,3.5 6,0 6,3.5 4,7 2,3.5"},
    {'N', 7, "R 0 0 2 10; R 5 0 2 10; P 0,0 2.3,0 7,10 4.7,10"},
    {'O', 7, "P 2,0 5,0 7,2 7,8 5,10 2,10 0,8 0,2; C 2,2 5,2 5,8 2,8"},
    {'P', 7, "P 0,0 5,0 7,2 7,4 5,6 2,6 2,10 0,10; C 2,2 5,2 5,4 2,4"},
    {'Q', 7, "P 2,0 5,0 7,2 7,8 5,10 2,10 0,8 0,2; C 2,2 5,2 5,8 2,8; P 3.4,6 5.6,6 7.6,11 5.4,11"},
    {'R', 7, "P 0,0 5,0 7,2 7,4 5,6 2,6 2,10 0,10; C 2,2 5,2 5,4 2,4; P 3,6 5.3,6 7,8.2 7,10 5,10"},
    {'S', 7, "P 2,0 7,0 7,2 2,2 2,4 5,4 7,6 7,8 5,10 0,10 0,8 5,8 5,6 2,6 0,4 0,2"},
    {'T', 7, "R 0 0 7 2; R 2.5 2 2 8"},
    {'U', 7, "P 0,0 2,0 2,8 5,8 5,0 7,0 7,8 5,10 2,10 0,8"},
    {'V', 7, "P 0,0 2.1,0 3.5,6.6 4.9,0 7,0 4.6,10 2.4,10"},
    {'W', 10, "P 0,0 2,0 2.9,6.4 4,2 6,2 7.1,6.4 8,0 10,0 8.3,10 6.3,10 5,5.8 3.7,10 1.7,10"},
    {'X', 7, "P 0,0 2.3,0 3.5,3.2 4.7,0 7,0 4.7,5 7,10 4.7,10 3.5,6.8 2.3,10 0,10 2.3,5"},
    {'Y', 7, "P 0,0 2.3,0 3.5,3.4 4.7,0 7,0 4.5,6 4.5,10 2.5,10 2.5,6"},
    {'Z', 7, "P 0,0 7,0 7,2 2.8,8 7,8 7,10 0,10 0,8 4.2,2 0,2"},
    {'!', 2, "R 0 0 2 7; R 0 8 2 2"},
    {'.', 2, "R 0 8 2 2"},
};

constexpr double letter_height = 10;
constexpr double space_width = 3.5;

// Corners in parallel arrays; the last one joins back to the first without being repeated.
struct Part {
  bool cut;
  std::vector<double> xs, ys;
};

struct Letter {
  double width = 0;
  std::vector<Part> parts;
};

Part parse_part(const std::string& text) {
  std::istringstream in(text);
  char kind = 0;
  in >> kind;
  Part part;
  part.cut = kind == 'C';
  if (kind == 'R') {
    double x, y, w, h;
    in >> x >> y >> w >> h;
    part.xs = {x, x + w, x + w, x};
    part.ys = {y, y, y + h, y + h};
    return part;
  }
  std::string point;
  // Points are split at white space, so a pair must have none inside it: "2, 4" would end the
  // program here.
  while (in >> point) {
    double x, y;
    if (std::sscanf(point.c_str(), "%lf,%lf", &x, &y) != 2) {
      std::fprintf(stderr, "make-data: bad letter point '%s'\n", point.c_str());
      std::exit(1);
    }
    part.xs.push_back(x);
    part.ys.push_back(y);
  }
  return part;
}

const std::map<char, Letter>& letters() {
  static std::map<char, Letter> table;
  // Filled on the first call and not changed after it, so the references letter_of returns stay
  // valid.
  if (!table.empty()) return table;
  for (const LetterDesign& design : letter_designs) {
    Letter letter;
    letter.width = design.width;
    std::string parts = design.parts;
    size_t start = 0;
    while (start < parts.size()) {
      size_t end = parts.find(';', start);
      if (end == std::string::npos) end = parts.size();
      // The space after a semicolon stays in the part's text; the stream skips it when it reads
      // the kind.
      letter.parts.push_back(parse_part(parts.substr(start, end - start)));
      start = end + 1;
    }
    table[design.letter] = letter;
  }
  return table;
}

bool inside_polygon(const Part& part, double x, double y) {
  bool in = false;
  size_t n = part.xs.size();
  // Counts the edges that a ray to the right crosses; an odd count is inside. j trails i and
  // starts at the last corner, which brings in the closing edge.
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    double yi = part.ys[i], yj = part.ys[j];
    // The same strict test at both ends counts a corner shared by two edges correctly and skips
    // level edges, which would otherwise divide by zero below.
    if ((yi > y) != (yj > y)) {
      double cross = part.xs[j] + (y - yj) * (part.xs[i] - part.xs[j]) / (yi - yj);
      if (x < cross) in = !in;
    }
  }
  return in;
}

bool inside_letter(const Letter& letter, double x, double y) {
  bool in = false;
  for (const Part& part : letter.parts) {
    // The last part that holds the point decides. At 4.5,7 in 'Q' the outline sets it, the cut
    // clears it and the tail sets it again.
    if (inside_polygon(part, x, y)) in = !part.cut;
  }
  return in;
}

const Letter& letter_of(char ch) {
  auto found = letters().find(ch);
  // Spaces have no entry in the table, so both callers handle them before they come here.
  if (found == letters().end()) {
    std::fprintf(stderr, "make-data: no large letter for '%c'\n", ch);
    std::exit(1);
  }
  return found->second;
}

}  // namespace

double lettering_width(const Lettering& lettering) {
  double units = 0;
  for (size_t i = 0; i < lettering.text.size(); ++i) {
    char ch = lettering.text[i];
    units += ch == ' ' ? space_width : letter_of(ch).width;
    // Spacing goes between characters and not after the last: "HI" with spacing 1 is 7 + 1 + 2 =
    // 10 units. The slant's overhang is not included.
    if (i + 1 < lettering.text.size()) units += lettering.spacing;
  }
  return units * lettering.unit;
}

Lettering centred_lettering(Lettering lettering, double centre_x) {
  lettering.left = 0;
  // The slant pushes the tops to the right of the feet, so the overhang counts as width and the
  // leaning text is centred as a whole.
  double width = lettering_width(lettering) + lettering.slant * letter_height * lettering.unit;
  lettering.left = centre_x - width / 2;
  return lettering;
}

bool inside_lettering(const Lettering& lettering, double x, double y) {
  double v = (y - lettering.top) / lettering.unit;
  // The extra 1.5 units below the foot line let tails through, such as that of 'Q', which ends at
  // 11.
  if (v < 0 || v > letter_height + 1.5) return false;
  // Undoes the lean, so that the letters can be tested upright. The shift is zero at the foot
  // line; with slant 0.2 it is 2 units at the top.
  double u = (x - lettering.left) / lettering.unit - lettering.slant * (letter_height - v);
  double pen = 0;
  for (char ch : lettering.text) {
    if (ch == ' ') {
      pen += space_width + lettering.spacing;
      continue;
    }
    const Letter& letter = letter_of(ch);
    // A cheap test before the outline's. The slack on the right is needed because some letters
    // overrun their width: 'K' reaches 7.5 and 'Q' 7.6 of 7.
    if (u >= pen - 0.5 && u <= pen + letter.width + 1 && inside_letter(letter, u - pen, v))
      return true;
    pen += letter.width + lettering.spacing;
  }
  return false;
}

namespace {

constexpr int32_t samples = 4;  // per pixel along each axis

double field_at(const std::vector<float>& field, int32_t width, int32_t height, int32_t x,
                int32_t y) {
  // Positions outside take the nearest edge value, so the gradient's stencil and the shadow's
  // offset may reach over the border.
  x = x < 0 ? 0 : (x >= width ? width - 1 : x);
  y = y < 0 ? 0 : (y >= height ? height - 1 : y);
  return field[static_cast<size_t>(y) * width + x];
}

void unit_gradient(const std::vector<float>& field, int32_t width, int32_t height, int32_t x,
                   int32_t y, double& gx, double& gy) {
  // A wide stencil, so that the steps of a slanted edge's samples do not show.
  const int32_t reach = 5;
  gx = 0;
  gy = 0;
  // Adds five differences, each across ten samples or 2.5 pixels. The sum needs no scaling, since
  // only its direction is kept.
  for (int32_t k = -2; k <= 2; ++k) {
    gx += field_at(field, width, height, x + reach, y + k) -
          field_at(field, width, height, x - reach, y + k);
    gy += field_at(field, width, height, x + k, y + reach) -
          field_at(field, width, height, x + k, y - reach);
  }
  double length = std::sqrt(gx * gx + gy * gy);
  // A level field has no direction, as with the inner distances well outside the shape; zeros then
  // mean no tilt.
  if (length > 1e-9) {
    gx /= length;
    gy /= length;
  } else {
    gx = gy = 0;
  }
}

}  // namespace

void paint_shape(Image& image, const ShapeArea& area,
                 const std::function<bool(double, double)>& inside,
                 const std::function<Rgb(const ShapeSample&)>& shade, std::vector<uint8_t>* key) {
  // The grid covers the whole area, even where it hangs over the image, so that distances near the
  // image's edge are still true; only the painting below is clipped.
  const int32_t width = (area.right - area.left) * samples;
  const int32_t height = (area.bottom - area.top) * samples;
  std::vector<uint8_t> in(static_cast<size_t>(width) * height);
  std::vector<uint8_t> out(in.size());
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) {
      // Samples sit in the middle of their cells, at 0.125, 0.375, 0.625 and 0.875 of a pixel. The
      // shading loop must use the same places.
      double sx = area.left + (x + 0.5) / samples;
      double sy = area.top + (y + 0.5) / samples;
      bool hit = inside(sx, sy);
      in[static_cast<size_t>(y) * width + x] = hit;
      out[static_cast<size_t>(y) * width + x] = !hit;
    }
  }
  // Distances from each sample to the nearest sample on the other side.
  std::vector<float> inner = distance_to(out, width, height);
  std::vector<float> outer = distance_to(in, width, height);
  // Rounded to whole samples, because the shadow is looked up in the sample grid: 1.3 pixels
  // become 5 samples, or 1.25 pixels.
  const int32_t shadow_x = static_cast<int32_t>(std::lround(area.shadow_dx * samples));
  const int32_t shadow_y = static_cast<int32_t>(std::lround(area.shadow_dy * samples));
  for (int32_t py = area.top; py < area.bottom; ++py) {
    if (py < 0 || py >= image.height) continue;
    for (int32_t px = area.left; px < area.right; ++px) {
      if (px < 0 || px >= image.width) continue;
      Rgb sum;
      int32_t hits = 0;
      // The average replaces the pixel instead of being blended onto it, so shade must put back
      // whatever should remain of this colour.
      const Rgb backdrop = image.at(px, py);
      for (int32_t j = 0; j < samples; ++j) {
        for (int32_t i = 0; i < samples; ++i) {
          int32_t x = (px - area.left) * samples + i;
          int32_t y = (py - area.top) * samples + j;
          size_t at = static_cast<size_t>(y) * width + x;
          ShapeSample s;
          s.x = area.left + (x + 0.5) / samples;
          s.y = area.top + (y + 0.5) / samples;
          s.inside = in[at] != 0;
          s.inner = s.inside ? inner[at] / samples : 0;
          s.outer = s.inside ? 0 : outer[at] / samples;
          // Both distances grow away from the outline, so in_x and in_y point into the shape, and
          // out_x and out_y away from it.
          unit_gradient(inner, width, height, x, y, s.in_x, s.in_y);
          unit_gradient(outer, width, height, x, y, s.out_x, s.out_y);
          // Looking back by the offset moves the whole field forward by it: the value is the
          // distance to the displaced shape, and 0 within it.
          s.shadow = field_at(outer, width, height, x - shadow_x, y - shadow_y) / samples;
          s.backdrop = backdrop;
          sum = add(sum, shade(s));
          hits += s.inside;
        }
      }
      image.at(px, py) = scale(sum, 1.0 / (samples * samples));
      // Half the samples, 8 of 16, are enough to mark a pixel. Marks are set but not cleared, so
      // one key can gather several shapes.
      if (key && hits * 2 >= samples * samples)
        (*key)[static_cast<size_t>(py) * image.width + px] = 1;
    }
  }
}

double bevel_light(double dir_x, double dir_y, double depth, double bevel, double steepness) {
  // The surface rises along dir within the bevel, so its normal leans the other way.
  double nx = 0, ny = 0, nz = 1;
  if (depth < bevel) {
    // The slope eases from full at the edge to half at the bevel's inner end, then drops to flat,
    // which leaves a crease there. A bevel of 0 does not get here, as depth is not negative.
    double k = steepness * (1 - 0.5 * depth / bevel);
    nx = -dir_x * k;
    ny = -dir_y * k;
    double length = std::sqrt(nx * nx + ny * ny + 1);
    nx /= length;
    ny /= length;
    nz = 1 / length;
  }
  const double lx = -0.45, ly = -0.62, lz = 0.64;  // towards the light, unit length
  double lambert = nx * lx + ny * ly + nz * lz;
  double reflect_z = 2 * lambert * nz - lz;  // reflected light towards the viewer
  double spec = reflect_z > 0 ? reflect_z : 0;
  // Four squarings make the 16th power, which narrows the highlight: 0.9 falls to about 0.19.
  spec *= spec;
  spec *= spec;
  spec *= spec;
  spec *= spec;
  return 0.35 + 0.75 * (lambert > 0 ? lambert : 0) + 0.9 * spec;
}

namespace {

// How far a bevel's normal tilts the reflected sky and ground.
double tilted(const ShapeSample& s, double t, double bevel) {
  if (s.inner >= bevel) return t;
  // At an upper edge in_y is near 1, so the colour comes from higher up the gradient; at a lower
  // edge from further down. A t of 0.1 can become -0.25, which gradient clamps.
  return t - 0.35 * s.in_y * (1 - s.inner / bevel);
}

}  // namespace

Rgb chrome_face(const ShapeSample& s, double t, double bevel) {
  // The close stops at 0.50 and 0.52 make the horizon, a sudden step from white to dark.
  static const std::vector<Stop> sky_and_ground = {
      {0.00, hex(0x1A2670)}, {0.22, hex(0x4C7FD8)}, {0.42, hex(0xCDE6FF)}, {0.50, hex(0xFFFFFF)},
      {0.52, hex(0x2A1240)}, {0.64, hex(0x5A2660)}, {0.84, hex(0xD8705A)}, {1.00, hex(0xFFD79A)}};
  Rgb env = gradient(sky_and_ground, tilted(s, t, bevel));
  double light = bevel_light(s.in_x, s.in_y, s.inner, bevel, 1.6);
  // Scaling alone would keep the hue, so light above 1.1 also adds white: 1.5 adds a tenth of it.
  return add(scale(env, 0.25 + 0.7 * light),
             scale(hex(0xFFFFFF), 0.25 * (light > 1.1 ? light - 1.1 : 0)));
}

Rgb gold_face(const ShapeSample& s, double t, double bevel) {
  static const std::vector<Stop> gold = {{0.00, hex(0x6A3A0A)}, {0.30, hex(0xF2C45A)},
                                         {0.46, hex(0xFFF3C4)}, {0.52, hex(0xB87A1C)},
                                         {0.75, hex(0x7A4410)}, {1.00, hex(0xE8B048)}};
  Rgb env = gradient(gold, tilted(s, t, bevel));
  double light = bevel_light(s.in_x, s.in_y, s.inner, bevel, 1.4);
  return scale(env, 0.3 + 0.65 * light);
}

Rgb ice_face(const ShapeSample& s, double t, double bevel) {
  static const std::vector<Stop> ice = {
      {0.00, hex(0xFFFFFF)}, {0.45, hex(0xC4E2FF)}, {0.55, hex(0x8FB6F4)}, {1.00, hex(0x6C7FE0)}};
  Rgb env = gradient(ice, tilted(s, t, bevel));
  double light = bevel_light(s.in_x, s.in_y, s.inner, bevel, 1.2);
  return scale(env, 0.35 + 0.6 * light);
}

void paint_lettering(Image& image, const Lettering& lettering, const LetterLook& look) {
  // What is painted around the letters must fit in here or it would end in a straight cut: the
  // glow dies out at four radii, the shadow at its offset plus its softness.
  const double margin = look.rim + look.line + 4 * look.glow_radius + look.shadow_soft +
                        std::max(look.shadow_dx, look.shadow_dy) + 4;
  const double height = lettering.unit * (letter_height + 1.5);
  ShapeArea area;
  area.left = static_cast<int32_t>(std::floor(lettering.left - margin));
  area.top = static_cast<int32_t>(std::floor(lettering.top - margin));
  area.right =
      static_cast<int32_t>(std::ceil(lettering.left + lettering_width(lettering) +
                                     lettering.slant * letter_height * lettering.unit + margin));
  area.bottom = static_cast<int32_t>(std::ceil(lettering.top + height + margin));
  area.shadow_dx = look.shadow_dx;
  area.shadow_dy = look.shadow_dy;
  const double face_height = letter_height * lettering.unit;
  auto inside = [&](double x, double y) { return inside_lettering(lettering, x, y); };
  auto shade = [&](const ShapeSample& s) {
    // 0 at the top of the letters and 1 at the foot line; tails go past 1 and take the gradient's
    // last colour.
    double t = (s.y - lettering.top) / face_height;
    if (s.inside) {
      if (look.face == LetterLook::gold) return gold_face(s, t, look.bevel);
      if (look.face == LetterLook::ice) return ice_face(s, t, look.bevel);
      return chrome_face(s, t, look.bevel);
    }
    if (s.outer < look.rim) {
      // A chamfer falling away from the letters.
      ShapeSample rim = s;
      // Depth zero holds the rim at the steepest part of the bevel over its whole width.
      rim.inner = 0;
      rim.in_x = -s.out_x;
      rim.in_y = -s.out_y;
      return gold_face(rim, t, 1);
    }
    if (s.outer < look.rim + look.line) return hex(0x07040F);
    Rgb colour = s.backdrop;
    double shadow = look.shadow_alpha * (1 - smoothstep(0, look.shadow_soft, s.shadow));
    // Darkened before the glow is added, so the shadow does not dim the glow.
    colour = scale(colour, 1 - shadow);
    if (look.glow_radius > 0) {
      double d = (s.outer - look.rim - look.line) / look.glow_radius;
      // The first factor alone would never reach zero; the second takes it there between 1.5 and 4
      // radii.
      double glow = (1 / (1 + d * d)) * (1 - smoothstep(1.5, 4, d));
      colour = add(colour, scale(look.glow, glow));
    }
    return colour;
  };
  paint_shape(image, area, inside, shade);
}
