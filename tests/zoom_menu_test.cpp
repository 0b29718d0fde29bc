// The zoom menu driven by the events SDL would deliver, and drawn onto plain
// SDL surfaces (no window, no video subsystem).
#include "display/zoom_menu.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr int32_t area_width = 640, area_height = 480;

SDL_Event key(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.keysym.mod = mod;
  return e;
}

SDL_Event button(Uint32 type, Uint8 which, int32_t x, int32_t y) {
  SDL_Event e{};
  e.type = type;
  e.button.button = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event motion(int32_t x, int32_t y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

// What the window procedure does: the menu gets the events it takes.
int32_t deliver(const SDL_Event& e) {
  if (!zoom_menu_takes(e)) return -1;
  return zoom_menu_input(e, area_width, area_height);
}

// A press and a release; the command either sends, 0 when none, -1 when the
// menu took neither (the release of a press that closed it goes to the window).
int32_t click(Uint8 which, int32_t x, int32_t y) {
  int32_t down = deliver(button(SDL_MOUSEBUTTONDOWN, which, x, y));
  int32_t up = deliver(button(SDL_MOUSEBUTTONUP, which, x, y));
  return down != 0 ? down : up < 0 ? 0 : up;
}

// The centre of item i of a menu opened by a right click at (100, 100).
int32_t item_x() { return 100 + 75; }
int32_t item_y(int32_t i) { return 100 + 2 + i * 24 + 12; }

class ZoomMenu : public testing::Test {
 protected:
  void SetUp() override { zoom_menu_close(); }
  void TearDown() override { zoom_menu_close(); }
  void open_by_right_click() {
    EXPECT_EQ(click(SDL_BUTTON_RIGHT, 100, 100), 0);
    ASSERT_TRUE(zoom_menu_is_open());
  }
};

TEST_F(ZoomMenu, ClosedMenuTakesOnlyWhatOpensIt) {
  EXPECT_FALSE(zoom_menu_takes(key(SDLK_ESCAPE)));
  EXPECT_FALSE(zoom_menu_takes(key(SDLK_SPACE)));
  EXPECT_FALSE(zoom_menu_takes(key(SDLK_DOWN)));
  EXPECT_FALSE(zoom_menu_takes(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5)));
  EXPECT_FALSE(zoom_menu_takes(motion(5, 5)));
  EXPECT_TRUE(zoom_menu_takes(key(SDLK_SPACE, KMOD_LALT)));
  EXPECT_TRUE(zoom_menu_takes(key(SDLK_SPACE, KMOD_RALT)));
  EXPECT_TRUE(zoom_menu_takes(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 5, 5)));
}

TEST_F(ZoomMenu, EachItemClickedSendsItsCommand) {
  const int32_t expected[] = {1025, 1026, 1028};
  for (int32_t i = 0; i < 3; ++i) {
    open_by_right_click();
    EXPECT_EQ(deliver(motion(item_x(), item_y(i))), 0);
    EXPECT_EQ(zoom_menu_highlight(), i);
    EXPECT_EQ(click(SDL_BUTTON_LEFT, item_x(), item_y(i)), expected[i]) << i;
    EXPECT_FALSE(zoom_menu_is_open());
  }
}

TEST_F(ZoomMenu, HitTestCoversItemsButNotTheBorder) {
  open_by_right_click();
  // Menu at (100, 100), 150 x 76: a 2-pixel frame, then three items of 24 rows.
  const struct {
    int32_t x, y, item;
  } cases[] = {
      {100, 100, -1}, {101, 110, -1}, {102, 101, -1},  // the frame
      {102, 102, 0},  {247, 125, 0},  {102, 126, 1},   // first and last pixels of items
      {175, 149, 1},  {175, 150, 2},  {247, 173, 2},  {248, 150, -1},
      {175, 174, -1}, {175, 175, -1},  // frame on the right and bottom
      {99, 150, -1},  {250, 150, -1}, {175, 99, -1},  {175, 176, -1},  // outside
  };
  for (const auto& c : cases) EXPECT_EQ(zoom_menu_item_at(c.x, c.y), c.item) << c.x << "," << c.y;
}

TEST_F(ZoomMenu, ReleasingTheOpeningButtonChoosesNothingUnlessDragged) {
  EXPECT_EQ(deliver(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100)), 0);
  EXPECT_EQ(deliver(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, item_x(), item_y(0))), 0);
  EXPECT_TRUE(zoom_menu_is_open());
  zoom_menu_close();
  // Press, drag onto an item, release: that item.
  EXPECT_EQ(deliver(button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 100, 100)), 0);
  EXPECT_EQ(deliver(motion(item_x(), item_y(2))), 0);
  EXPECT_EQ(deliver(button(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, item_x(), item_y(2))), 1028);
}

TEST_F(ZoomMenu, MenuNearTheCornerOpensAwayFromThePointer) {
  // Flipped to the left of and above the pointer, so the opening click's
  // release never lands on an item.
  EXPECT_EQ(click(SDL_BUTTON_RIGHT, 630, 470), 0);
  EXPECT_EQ(zoom_menu_item_at(629, 469), -1);
  EXPECT_EQ(zoom_menu_item_at(630 - 150 + 2, 470 - 76 + 2), 0);
}

TEST_F(ZoomMenu, ClickElsewhereOnlyCloses) {
  open_by_right_click();
  EXPECT_EQ(click(SDL_BUTTON_LEFT, 20, 20), 0);
  EXPECT_FALSE(zoom_menu_is_open());
  // A click on the frame keeps it open and sends nothing.
  open_by_right_click();
  EXPECT_EQ(click(SDL_BUTTON_LEFT, 100, 100), 0);
  EXPECT_TRUE(zoom_menu_is_open());
}

TEST_F(ZoomMenu, KeyboardOpensOnFirstItemAndMovesAndChooses) {
  EXPECT_EQ(deliver(key(SDLK_SPACE, KMOD_LALT)), 0);
  ASSERT_TRUE(zoom_menu_is_open());
  EXPECT_EQ(zoom_menu_highlight(), 0);
  EXPECT_EQ(zoom_menu_item_at(2, 2), 0);  // at the client area's corner
  EXPECT_EQ(deliver(key(SDLK_DOWN)), 0);
  EXPECT_EQ(zoom_menu_highlight(), 1);
  EXPECT_EQ(deliver(key(SDLK_DOWN)), 0);
  EXPECT_EQ(deliver(key(SDLK_DOWN)), 0);  // wraps round, as desktop menus do
  EXPECT_EQ(zoom_menu_highlight(), 0);
  EXPECT_EQ(deliver(key(SDLK_UP)), 0);
  EXPECT_EQ(zoom_menu_highlight(), 2);
  EXPECT_EQ(deliver(key(SDLK_a)), 0);  // other keys swallowed
  EXPECT_TRUE(zoom_menu_is_open());
  EXPECT_EQ(deliver(key(SDLK_RETURN)), 1028);
  EXPECT_FALSE(zoom_menu_is_open());
  EXPECT_EQ(deliver(key(SDLK_SPACE, KMOD_LALT)), 0);
  EXPECT_EQ(deliver(key(SDLK_DOWN)), 0);
  EXPECT_EQ(deliver(key(SDLK_KP_ENTER)), 1026);
}

TEST_F(ZoomMenu, EscapeClosesTheMenuAndIsTakenByIt) {
  EXPECT_EQ(deliver(key(SDLK_SPACE, KMOD_LALT)), 0);
  EXPECT_TRUE(zoom_menu_takes(key(SDLK_ESCAPE)));
  EXPECT_EQ(deliver(key(SDLK_ESCAPE)), 0);
  EXPECT_FALSE(zoom_menu_is_open());
  // The next Escape is the window's again.
  EXPECT_FALSE(zoom_menu_takes(key(SDLK_ESCAPE)));
}

// The menu drawn over a black picture of each window format.
class ZoomMenuDrawing : public testing::TestWithParam<Uint32> {
 protected:
  void SetUp() override {
    zoom_menu_close();
    surface = SDL_CreateRGBSurfaceWithFormat(0, area_width, area_height,
                                             SDL_BITSPERPIXEL(GetParam()), GetParam());
    ASSERT_NE(surface, nullptr);
    SDL_FillRect(surface, nullptr, 0);
  }
  void TearDown() override {
    SDL_FreeSurface(surface);
    zoom_menu_close();
  }
  Uint32 rgb_at(int32_t x, int32_t y) {
    const int bpp = surface->format->BytesPerPixel;
    const uint8_t* p = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch + x * bpp;
    Uint32 value = 0;
    SDL_memcpy(&value, p, bpp);
    Uint8 r, g, b;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return (r << 16) | (g << 8) | b;
  }
  // Pixels of colour rgb inside an item's rows.
  int32_t count_in_item(int32_t item, Uint32 rgb) {
    int32_t n = 0;
    for (int32_t y = 102 + item * 24; y < 126 + item * 24; ++y)
      for (int32_t x = 102; x < 248; ++x) n += rgb_at(x, y) == rgb;
    return n;
  }
  SDL_Surface* surface = nullptr;
};

TEST_P(ZoomMenuDrawing, HighlightFollowsThePointerAndTextIsDrawn) {
  EXPECT_EQ(click(SDL_BUTTON_RIGHT, 100, 100), 0);
  deliver(motion(item_x(), item_y(1)));
  zoom_menu_draw(surface, 0, 0);
  // Items 0 and 2 are light with dark text, item 1 dark with white text; the
  // same glyphs in each ("Zoom 1 x 1" and the others differ only in digits).
  const int32_t dark_text_0 = count_in_item(0, 0x000000);
  const int32_t dark_text_2 = count_in_item(2, 0x000000);
  const int32_t light_text_1 = count_in_item(1, 0xFFFFFF);
  EXPECT_GT(dark_text_0, 100);
  EXPECT_GT(dark_text_2, 100);
  EXPECT_GT(light_text_1, 100);
  EXPECT_EQ(count_in_item(1, 0x000000), 0);
  // Item 1's background is neither the light background nor black.
  const Uint32 lit_background = rgb_at(104, 128);
  EXPECT_NE(lit_background, rgb_at(104, 104));
  EXPECT_NE(lit_background, 0u);
  EXPECT_GT(count_in_item(1, lit_background), 24 * 146 - light_text_1 - 1);
}

TEST_P(ZoomMenuDrawing, NothingOutsideTheMenuIsTouched) {
  EXPECT_EQ(click(SDL_BUTTON_RIGHT, 630, 470), 0);  // flipped to 480..629 x 394..469
  zoom_menu_draw(surface, 0, 0);
  for (int32_t y = 0; y < area_height; ++y)
    for (int32_t x = 0; x < area_width; ++x) {
      const bool inside = x >= 480 && x < 630 && y >= 394 && y < 470;
      if (!inside) {
        ASSERT_EQ(rgb_at(x, y), 0u) << x << "," << y;
      }
    }
  EXPECT_NE(rgb_at(480, 394), 0u);
  EXPECT_NE(rgb_at(629, 469), 0u);
}

TEST_P(ZoomMenuDrawing, ClosedMenuDrawsNothing) {
  zoom_menu_draw(surface, 0, 0);
  for (int32_t y = 0; y < area_height; ++y)
    for (int32_t x = 0; x < area_width; ++x) ASSERT_EQ(rgb_at(x, y), 0u);
}

TEST_P(ZoomMenuDrawing, MenuLargerThanTheAreaIsClipped) {
  SDL_Surface* small =
      SDL_CreateRGBSurfaceWithFormat(0, 60, 40, SDL_BITSPERPIXEL(GetParam()), GetParam());
  ASSERT_NE(small, nullptr);
  EXPECT_TRUE(zoom_menu_takes(key(SDLK_SPACE, KMOD_LALT)));
  zoom_menu_input(key(SDLK_SPACE, KMOD_LALT), 60, 40);
  zoom_menu_draw(small, 0, 0);  // must stay inside the 60 x 40 pixels (the sanitizer build checks)
  EXPECT_EQ(zoom_menu_item_at(2, 2), 0);
  SDL_FreeSurface(small);
}

// A presenter whose card draws the picture gets the menu on a surface of its
// own size, placed at its corner: the same pixels as drawn over the picture.
TEST_P(ZoomMenuDrawing, MenuOnItsOwnSurfaceMatchesTheWholeArea) {
  EXPECT_EQ(click(SDL_BUTTON_RIGHT, 300, 200), 0);
  deliver(motion(310, 240));
  zoom_menu_draw(surface, 0, 0);
  const SDL_Rect place = zoom_menu_rect();
  ASSERT_EQ(place.x, 300);
  ASSERT_EQ(place.y, 200);
  SDL_Surface* own =
      SDL_CreateRGBSurfaceWithFormat(0, place.w, place.h, SDL_BITSPERPIXEL(GetParam()), GetParam());
  ASSERT_NE(own, nullptr);
  zoom_menu_draw(own, place.x, place.y);
  const int bpp = own->format->BytesPerPixel;
  for (int32_t y = 0; y < place.h; ++y)
    ASSERT_EQ(SDL_memcmp(static_cast<uint8_t*>(own->pixels) + y * own->pitch,
                         static_cast<uint8_t*>(surface->pixels) + (place.y + y) * surface->pitch +
                             place.x * bpp,
                         static_cast<size_t>(place.w) * bpp),
              0)
        << "row " << y;
  SDL_FreeSurface(own);
  zoom_menu_close();
  const SDL_Rect closed = zoom_menu_rect();
  EXPECT_TRUE(SDL_RectEmpty(&closed));
}

INSTANTIATE_TEST_SUITE_P(Formats, ZoomMenuDrawing,
                         testing::Values(SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_RGB565,
                                         SDL_PIXELFORMAT_RGB555, SDL_PIXELFORMAT_BGR888),
                         [](const testing::TestParamInfo<Uint32>& info) {
                           // "SDL_PIXELFORMAT_RGB565" -> "RGB565"
                           return std::string(SDL_GetPixelFormatName(info.param) + 16);
                         });

}  // namespace
