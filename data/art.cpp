/*
 * Does the arithmetic behind the painted pictures. Colours stay unclamped doubles while they are
 * mixed and added, and to_byte is the step that cuts them to range. hash32 feeds hash01, which
 * gives tiled_noise its lattice values, and both fbm functions sum octaves of that noise.
 * add_stars draws places, sizes and tints from the same hash and hands its largest stars to
 * add_glint. No state is kept between calls, so a seed alone decides what looks random.
 */
#include "data/art.h"

#include <cmath>

Rgb hex(uint32_t rgb) {
  return {static_cast<double>((rgb >> 16) & 0xFF), static_cast<double>((rgb >> 8) & 0xFF),
          static_cast<double>(rgb & 0xFF)};
}

Rgb mix(Rgb a, Rgb b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb scale(Rgb a, double k) { return {a.r * k, a.g * k, a.b * k}; }

Rgb add(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }

double clamp01(double t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }

double smoothstep(double edge0, double edge1, double x) {
  double t = clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}

uint8_t to_byte(double v) {
  // Asked this way round so that NaN gives 0 too; converting it to an integer would be undefined.
  if (!(v > 0)) return 0;
  if (v >= 255) return 255;
  return static_cast<uint8_t>(v + 0.5);
}

// Reduced to -pi..pi, then a Taylor series to the 19th power: error far
// below what a colour byte can show.
double sine(double radians) {
  double turns = radians / (2 * pi);
  // The nearest whole number of turns. The cast cuts towards zero, so the half is added away from
  // zero: 0.75 turns gives 1 and leaves -0.25.
  double whole = static_cast<double>(static_cast<int64_t>(turns < 0 ? turns - 0.5 : turns + 0.5));
  double x = (turns - whole) * 2 * pi;
  double x2 = x * x;
  double term = x;
  double sum = x;
  for (int32_t n = 1; n < 10; ++n) {
    // Each term is made from the last: x becomes -x^3/6 for n = 1, then x^5/120 for n = 2.
    term = -term * x2 / static_cast<double>((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

double cosine(double radians) { return sine(radians + pi / 2); }

Rgb gradient(const std::vector<Stop>& stops, double t) {
  // The list must not be empty, and must ascend, since the first stop at or past t ends the
  // search.
  if (t <= stops.front().at) return stops.front().colour;
  for (size_t i = 1; i < stops.size(); ++i) {
    if (t <= stops[i].at) {
      double span = stops[i].at - stops[i - 1].at;
      return mix(stops[i - 1].colour, stops[i].colour, span > 0 ? (t - stops[i - 1].at) / span : 1);
    }
  }
  return stops.back().colour;
}

uint32_t hash32(uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

double hash01(int32_t x, int32_t y, uint32_t seed) {
  uint32_t h =
      hash32(static_cast<uint32_t>(x) * 0x9E3779B1u ^ hash32(static_cast<uint32_t>(y) + seed));
  // The top 24 bits over 2^24: 0 can occur but 1 cannot, which keeps a star's x below the image
  // width.
  return static_cast<double>(h >> 8) / 16777216.0;
}

double tiled_noise(double x, double y, int32_t period, uint32_t seed) {
  double fx = std::floor(x);
  double fy = std::floor(y);
  int32_t ix = static_cast<int32_t>(fx);
  int32_t iy = static_cast<int32_t>(fy);
  double tx = x - fx;
  double ty = y - fy;
  // Eased so that the slope is zero at the lattice points; plain linear blending would show the
  // cells as creases.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  auto corner = [&](int32_t cx, int32_t cy) {
    // The remainder keeps the sign of cx, so the period is added back: with period 8, -1 stays -1
    // and then becomes 7.
    cx = ((cx % period) + period) % period;
    cy = ((cy % period) + period) % period;
    return hash01(cx, cy, seed);
  };
  double top = corner(ix, iy) + (corner(ix + 1, iy) - corner(ix, iy)) * tx;
  double bottom = corner(ix, iy + 1) + (corner(ix + 1, iy + 1) - corner(ix, iy + 1)) * tx;
  return top + (bottom - top) * ty;
}

double tiled_fbm(double x, double y, int32_t period, int32_t octaves, uint32_t seed) {
  double sum = 0;
  double weight = 0.5;
  double total = 0;
  for (int32_t o = 0; o < octaves; ++o) {
    // A seed for each octave, or they would all share one set of lattice values.
    sum += weight * tiled_noise(x, y, period, seed + 977u * static_cast<uint32_t>(o));
    total += weight;
    x *= 2;
    y *= 2;
    period *= 2;
    weight *= 0.5;
  }
  // The weights add up to less than 1 (0.875 for three octaves), so the division restores the full
  // range. It needs at least one octave.
  return sum / total;
}

double fbm(double x, double y, int32_t octaves, uint32_t seed) {
  const int32_t no_period = 1 << 24;
  double sum = 0;
  double weight = 0.5;
  double total = 0;
  for (int32_t o = 0; o < octaves; ++o) {
    sum +=
        weight * tiled_noise(x + 1000, y + 1000, no_period, seed + 977u * static_cast<uint32_t>(o));
    total += weight;
    // Turn by about 37 degrees and double the frequency.
    double turned_x = 0.8 * x - 0.6 * y;
    // 0.64 + 0.36 = 1, so the turn keeps lengths and only the 2.03 below changes the frequency.
    double turned_y = 0.6 * x + 0.8 * y;
    x = 2.03 * turned_x;
    y = 2.03 * turned_y;
    weight *= 0.5;
  }
  return sum / total;
}

namespace {

// One line of the squared distance transform of Felzenszwalb and Huttenlocher:
// the lower envelope of the parabolas rooted at every cell.
void distance_line(const double* f, double* d, int32_t n, std::vector<int32_t>& v,
                   std::vector<double>& z) {
  // Parabola v[i] is the lowest from z[i] to z[i + 1], and k is the last one kept; z therefore
  // needs n + 1 entries.
  const double infinity = 1e300;
  int32_t k = 0;
  v[0] = 0;
  z[0] = -infinity;
  z[1] = infinity;
  auto meet = [&](int32_t q, int32_t p) {
    // Where the two parabolas cross. With f zero at cells 0 and 4 this is 16 / 8 = 2, halfway.
    return ((f[q] + static_cast<double>(q) * q) - (f[p] + static_cast<double>(p) * p)) /
           (2.0 * (q - p));
  };
  for (int32_t q = 1; q < n; ++q) {
    double s = meet(q, v[k]);
    // A crossing at or before the last parabola's start means that one is nowhere lowest, so it is
    // dropped. The -infinity in z[0] stops the loop at the first.
    while (s <= z[k]) {
      --k;
      s = meet(q, v[k]);
    }
    ++k;
    v[k] = q;
    z[k] = s;
    z[k + 1] = infinity;
  }
  k = 0;
  for (int32_t q = 0; q < n; ++q) {
    while (z[k + 1] < static_cast<double>(q)) ++k;
    double diff = static_cast<double>(q - v[k]);
    d[q] = diff * diff + f[v[k]];
  }
}

}  // namespace

std::vector<float> distance_to(const std::vector<uint8_t>& feature, int32_t width, int32_t height) {
  // Larger than real squared distances, yet finite, as infinities would subtract to NaN in
  // distance_line. With no feature at all the result is about 1e10.
  const double far = 1e20;
  std::vector<double> grid(feature.size());
  for (size_t i = 0; i < feature.size(); ++i) grid[i] = feature[i] ? 0.0 : far;
  int32_t longest = width > height ? width : height;
  std::vector<double> f(longest), d(longest), z(longest + 1);
  std::vector<int32_t> v(longest);
  // Squared distances add across the axes, so columns go first, rows work on their result and the
  // root comes last: 3 down and 4 across give 9 + 16 = 25, then 5.
  for (int32_t x = 0; x < width; ++x) {
    for (int32_t y = 0; y < height; ++y) f[y] = grid[static_cast<size_t>(y) * width + x];
    distance_line(f.data(), d.data(), height, v, z);
    for (int32_t y = 0; y < height; ++y) grid[static_cast<size_t>(y) * width + x] = d[y];
  }
  std::vector<float> out(feature.size());
  for (int32_t y = 0; y < height; ++y) {
    double* row = grid.data() + static_cast<size_t>(y) * width;
    for (int32_t x = 0; x < width; ++x) f[x] = row[x];
    distance_line(f.data(), d.data(), width, v, z);
    for (int32_t x = 0; x < width; ++x)
      out[static_cast<size_t>(y) * width + x] = static_cast<float>(std::sqrt(d[x]));
  }
  return out;
}

void add_glint(Image& image, double cx, double cy, double radius, Rgb colour) {
  // The fade reaches zero at three radii, so the square's edge leaves no seam.
  int32_t reach = static_cast<int32_t>(radius * 3);
  for (int32_t y = static_cast<int32_t>(cy) - reach; y <= static_cast<int32_t>(cy) + reach; ++y) {
    if (y < 0 || y >= image.height) continue;
    for (int32_t x = static_cast<int32_t>(cx) - reach; x <= static_cast<int32_t>(cx) + reach; ++x) {
      if (x < 0 || x >= image.width) continue;
      double dx = (x - cx) / radius;
      double dy = (y - cy) / radius;
      double r2 = dx * dx + dy * dy;
      double core = 1 / (1 + 12 * r2);
      // Each term falls slowly along one axis and fast across it, which makes one pair of the four
      // points.
      double rays = 1 / (1 + 40 * dx * dx + 0.6 * dy * dy * dy * dy) +
                    1 / (1 + 40 * dy * dy + 0.6 * dx * dx * dx * dx);
      double fade = 1 - smoothstep(0, 3, std::sqrt(r2));
      double k = (core + 0.55 * rays) * fade;
      image.at(x, y) = add(image.at(x, y), scale(colour, k));
    }
  }
}

void add_stars(Image& image, int32_t top, int32_t bottom, double density, uint32_t seed) {
  int32_t count = static_cast<int32_t>(density * image.width * (bottom - top) / 10000.0);
  for (int32_t i = 0; i < count; ++i) {
    double x = hash01(i, 1, seed) * image.width;
    double y = top + hash01(i, 2, seed) * (bottom - top);
    double size = hash01(i, 3, seed);
    double tint = hash01(i, 4, seed);
    Rgb colour = mix(hex(0x9FB8FF), hex(0xFFE8D0), tint);
    if (size > 0.985) {
      add_glint(image, x, y, 2.2, scale(colour, 0.9));
      continue;
    }
    // Squaring the size makes faint stars the more common: 0.5 gives only 0.44.
    double bright = 0.25 + 0.75 * size * size;
    int32_t px = static_cast<int32_t>(x);
    int32_t py = static_cast<int32_t>(y);
    for (int32_t dy = -1; dy <= 1; ++dy) {
      for (int32_t dx = -1; dx <= 1; ++dx) {
        int32_t sx = px + dx;
        int32_t sy = py + dy;
        if (sx < 0 || sy < top || sx >= image.width || sy >= bottom) continue;
        // Measured from the pixel's centre to the star's exact place, so a star between pixels
        // shares its light among them.
        double ox = sx + 0.5 - x;
        double oy = sy + 0.5 - y;
        double k = clamp01(1 - (ox * ox + oy * oy) / (0.8 + size));
        image.at(sx, sy) = add(image.at(sx, sy), scale(colour, bright * k));
      }
    }
  }
}
