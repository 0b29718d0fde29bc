#pragma once
// Painting helpers for the generated pictures: colours, gradients, noise and
// distance fields. Only +, -, *, / and sqrt on doubles (all exactly rounded)
// and a seeded hash of our own, so every machine paints the same bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

struct Rgb {
  double r = 0, g = 0, b = 0;  // 0..255, may stray outside until stored
};

// A picture being painted, rows top to bottom.
struct Image {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<Rgb> pixels;
  Image(int32_t w, int32_t h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}
  Rgb& at(int32_t x, int32_t y) { return pixels[static_cast<size_t>(y) * width + x]; }
  const Rgb& at(int32_t x, int32_t y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

constexpr double pi = 3.14159265358979323846;

Rgb hex(uint32_t rgb);  // 0xRRGGBB
Rgb mix(Rgb a, Rgb b, double t);
Rgb scale(Rgb a, double k);
Rgb add(Rgb a, Rgb b);
double clamp01(double t);
double smoothstep(double edge0, double edge1, double x);
uint8_t to_byte(double v);  // rounded and clamped to 0..255

// Sine and cosine of an angle in radians, from a fixed polynomial.
double sine(double radians);
double cosine(double radians);

// Colour along stops (position 0..1 ascending, colour); clamps at the ends.
struct Stop {
  double at;
  Rgb colour;
};
Rgb gradient(const std::vector<Stop>& stops, double t);

// 32-bit integer hash; a deterministic source of randomness.
uint32_t hash32(uint32_t x);
double hash01(int32_t x, int32_t y, uint32_t seed);  // 0..1

// Smooth value noise that repeats every `period` units in x and y; 0..1.
double tiled_noise(double x, double y, int32_t period, uint32_t seed);
// Sum of octaves of tiled_noise, the period doubling with each octave; 0..1.
double tiled_fbm(double x, double y, int32_t period, int32_t octaves, uint32_t seed);

// Octaves of smooth noise turned against each other, without a period; 0..1.
double fbm(double x, double y, int32_t octaves, uint32_t seed);

// Euclidean distance from every cell to the nearest cell where `feature` is
// set (0 on feature cells); large where there is none.
std::vector<float> distance_to(const std::vector<uint8_t>& feature, int32_t width, int32_t height);

// Adds a soft round glow with a four-pointed sparkle (a lens glint).
void add_glint(Image& image, double cx, double cy, double radius, Rgb colour);
// A field of stars of a few sizes; density is stars per 10000 pixels.
void add_stars(Image& image, int32_t top, int32_t bottom, double density, uint32_t seed);
