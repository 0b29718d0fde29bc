// The six scaled sine and cosine tables: known values, the quarter turns
// where only a product rounded to double reaches the full amplitude, and a
// plain double-precision computation everywhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>

#include "effects/trig_tables.h"

namespace {

class TrigTables : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { build_trig_tables(); }
};

struct Sample {
  int i, sin128, cos256, sin256_shifted, cos256_shifted, sin96, sin70_double;
};

constexpr Sample samples[] = {
    {0, 0, 256, 255, 0, 0, 0},       {1, 3, 255, 255, -6, 2, 3},
    {16, 48, 236, 236, -98, 36, 49}, {32, 90, 181, 180, -181, 67, 70},
    {48, 118, 97, 97, -236, 88, 49}, {63, 127, 6, 6, -255, 95, 3},
    {64, 128, 0, 0, -255, 96, 0},    {96, 90, -181, -181, -180, 67, -70},
    {128, 0, -256, -255, 0, 0, 0},   {160, -90, -181, -180, 181, -67, 70},
    {192, -128, 0, 0, 255, -96, 0},  {224, -90, 181, 181, 180, -67, -70},
    {255, -3, 255, 255, 6, -2, -3},
};

TEST_F(TrigTables, SampleValues) {
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.i);
    EXPECT_EQ(sin128[s.i], s.sin128);
    EXPECT_EQ(cos256[s.i], s.cos256);
    EXPECT_EQ(sin256_shifted[s.i], s.sin256_shifted);
    EXPECT_EQ(cos256_shifted[s.i], s.cos256_shifted);
    EXPECT_EQ(sin96[s.i], s.sin96);
    EXPECT_EQ(sin70_double[s.i], s.sin70_double);
  }
}

// Entries whose exact product lies a hair short of the amplitude (or, for
// sin70_double[224], whose sine rounded to double would fall short).
struct Entry {
  const char* table;
  int i;
  int value;
};

int entry_of(const char* table, int i) {
  const std::string t = table;
  if (t == "sin128") return sin128[i];
  if (t == "cos256") return cos256[i];
  if (t == "sin96") return sin96[i];
  return sin70_double[i];
}

constexpr Entry full_amplitude[] = {
    {"sin128", 64, 128},        {"sin128", 192, -128},     {"cos256", 0, 256},
    {"cos256", 128, -256},      {"sin96", 64, 96},         {"sin96", 192, -96},
    {"sin70_double", 32, 70},   {"sin70_double", 96, -70}, {"sin70_double", 160, 70},
    {"sin70_double", 224, -70},
};

// Tiny negative products truncate to 0, never -1.
constexpr Entry tiny_negative[] = {{"cos256", 192, 0}, {"sin70_double", 128, 0}};

TEST_F(TrigTables, QuarterTurnsHoldTheFullAmplitude) {
  for (const Entry& e : full_amplitude)
    EXPECT_EQ(entry_of(e.table, e.i), e.value) << e.table << "[" << e.i << "]";
}

TEST_F(TrigTables, TinyNegativeProductsTruncateToZero) {
  for (const Entry& e : tiny_negative)
    EXPECT_EQ(entry_of(e.table, e.i), e.value) << e.table << "[" << e.i << "]";
}

TEST_F(TrigTables, DoubleSineRepeatsEveryHalfTable) {
  for (int i = 0; i < 128; ++i) EXPECT_EQ(sin70_double[i], sin70_double[i + 128]) << i;
}

TEST_F(TrigTables, ShiftedTablesNeverReachFullAmplitude) {
  for (int i = 0; i < 256; ++i) {
    EXPECT_LE(std::abs(sin256_shifted[i]), 255) << i;
    EXPECT_LE(std::abs(cos256_shifted[i]), 255) << i;
  }
}

bool listed(const char* table, int i) {
  for (const Entry& e : full_amplitude)
    if (std::string(e.table) == table && e.i == i) return true;
  return false;
}

// Away from the listed quarter-turn entries every product lies at least 2e-7
// from an integer, so a plain double-precision evaluation must agree exactly.
TEST_F(TrigTables, EveryOtherEntryMatchesPlainDoublePrecision) {
  for (int i = 0; i < 256; ++i) {
    const double a = i * 0.024543692578125;
    const double b = a + 1.571;
    SCOPED_TRACE(i);
    if (!listed("sin128", i)) {
      EXPECT_EQ(sin128[i], static_cast<int>(std::trunc(128 * std::sin(a))));
    }
    if (!listed("cos256", i)) {
      EXPECT_EQ(cos256[i], static_cast<int>(std::trunc(256 * std::cos(a))));
    }
    EXPECT_EQ(sin256_shifted[i], static_cast<int>(std::trunc(256 * std::sin(b))));
    EXPECT_EQ(cos256_shifted[i], static_cast<int>(std::trunc(256 * std::cos(b))));
    if (!listed("sin96", i)) {
      EXPECT_EQ(sin96[i], static_cast<int>(std::trunc(96 * std::sin(a))));
    }
    if (!listed("sin70_double", i)) {
      EXPECT_EQ(sin70_double[i], static_cast<int>(std::trunc(70 * std::sin(2 * a))));
    }
  }
}

}  // namespace
