// The zoom geometry against hand-worked numbers: openbox's frame around a
// 640 x 480 client area is 1 pixel on three sides and 20 on top (642 x 501).
#include "picture/zoom_geometry.h"

#include <gtest/gtest.h>

namespace {

struct ZoomCase {
  int32_t z;
  ScreenRect screen;
  int32_t outer_width, outer_height;
  ScreenRect expected;
};

const ZoomCase zoom_cases[] = {
    // The opening size, centred; odd margins round down on the left and top.
    {1, {0, 0, 1280, 1024}, 642, 501, {319, 261, 642, 501}},
    {1, {0, 0, 640, 480}, 640, 480, {0, 0, 640, 480}},
    // Twice the whole outer size, frame included; a pixel or two wider than the screen.
    {2, {0, 0, 1280, 1024}, 642, 501, {-2, 11, 1284, 1002}},
    // Four times on a smaller screen overhangs every edge by the same amount.
    {4, {0, 0, 1024, 768}, 642, 501, {-772, -618, 2568, 2004}},
    // A negative odd overhang: the shift floors (-1771 >> 1 is -886, not -885).
    {4, {0, 0, 801, 600}, 643, 501, {-886, -702, 2572, 2004}},
    // Factors the menu never sends are taken as they come.
    {3, {0, 0, 1920, 1080}, 642, 501, {-3, -212, 1926, 1503}},
    // The usable area need not start at the screen's corner (a panel on the left or top).
    {1, {48, 32, 1232, 992}, 642, 501, {48 + 295, 32 + 245, 642, 501}},
    {2, {48, 32, 1232, 992}, 642, 501, {48 - 26, 32 - 5, 1284, 1002}},
};

TEST(ZoomGeometry, OuterRectIsCentredMultipleOfOpeningSize) {
  for (const ZoomCase& c : zoom_cases) {
    const ScreenRect r = zoomed_outer_rect(c.z, c.screen, c.outer_width, c.outer_height);
    SCOPED_TRACE(testing::Message()
                 << "z=" << c.z << " screen " << c.screen.width << "x" << c.screen.height
                 << " outer " << c.outer_width << "x" << c.outer_height);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
  }
}

TEST(ZoomGeometry, ClientAreaGrowsByTheFrameTimesFactorMinusOne) {
  const WindowBorders openbox{20, 1, 1, 1};
  const ScreenRect screen{0, 0, 1280, 1024};
  for (int32_t z : {1, 2, 4}) {
    const ScreenRect outer = zoomed_outer_rect(z, screen, 642, 501);
    const ScreenRect client = client_rect_of_outer(outer, openbox);
    EXPECT_EQ(client.x, outer.x + 1) << z;
    EXPECT_EQ(client.y, outer.y + 20) << z;
    EXPECT_EQ(client.width, 640 * z + (z - 1) * 2) << z;
    EXPECT_EQ(client.height, 480 * z + (z - 1) * 21) << z;
  }
}

TEST(ZoomGeometry, WithoutWindowManagerClientIsOuter) {
  const ScreenRect outer{-5, 7, 1280, 960};
  const ScreenRect client = client_rect_of_outer(outer, WindowBorders{0, 0, 0, 0});
  EXPECT_EQ(client.x, -5);
  EXPECT_EQ(client.y, 7);
  EXPECT_EQ(client.width, 1280);
  EXPECT_EQ(client.height, 960);
}

TEST(ZoomGeometry, CommandIdsZoomByTheirLowThreeBits) {
  const struct {
    int32_t command, factor;
  } cases[] = {
      {1025, 1},   {1026, 2},   {1028, 4},             // the menu's three items
      {0x403, 3},  {0x407, 7},  {0x409, 1},            // the rest of the range
      {0x40C, 4},  {0x40F, 7},                         // bit 3 plays no part
      {0x400, 0},  {0x408, 0},                         // in range, but no size
      {0x3FF, 0},  {0x410, 0},  {0x1401, 0},           // neighbours outside the range
      {0xF060, 0}, {0xF020, 0}, {0, 0},      {-1, 0},  // other system commands
  };
  for (const auto& c : cases) EXPECT_EQ(zoom_factor_of_command(c.command), c.factor) << c.command;
}

}  // namespace
