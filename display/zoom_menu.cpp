#include "display/zoom_menu.h"

#include <algorithm>

const int32_t zoom_menu_commands[zoom_menu_item_count] = {1025, 1026, 1028};
const char* const zoom_menu_texts[zoom_menu_item_count] = {"Zoom 1 x 1", "Zoom 2 x 2",
                                                           "Zoom 4 x 4"};

namespace {

// Our own 5 x 7 font, only the characters the items use; bit 4 is the left
// column. Drawn at twice its size so the items read like a desktop menu's.
struct Glyph {
  char character;
  uint8_t rows[7];
};
const Glyph glyphs[] = {
    {'Z', {0x1F, 0x01, 0x02, 0x04, 0x08, 0x10, 0x1F}},
    {'o', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}},
    {'m', {0x00, 0x00, 0x1A, 0x15, 0x15, 0x15, 0x15}},
    {'x', {0x00, 0x00, 0x11, 0x0A, 0x04, 0x0A, 0x11}},
    {'1', {0x04, 0x0C, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'2', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1F}},
    {'4', {0x02, 0x06, 0x0A, 0x12, 0x1F, 0x02, 0x02}},
};
constexpr int32_t glyph_scale = 2;     // screen pixels per font pixel
constexpr int32_t glyph_advance = 12;  // 5 font pixels at scale 2, then a 2-pixel gap

// Layout in client-area pixels.
constexpr int32_t border = 2;  // dark frame around the items
constexpr int32_t item_height = 24;
constexpr int32_t text_left = 12;    // from an item's left edge
constexpr int32_t text_top = 5;      // (24 - 14) / 2
constexpr int32_t menu_width = 150;  // fits the longest text (118 pixels) with margins
constexpr int32_t menu_height = 2 * border + zoom_menu_item_count * item_height;

// Colours as 0xRRGGBB.
constexpr uint32_t frame_colour = 0x303030;
constexpr uint32_t background_colour = 0xF0F0F0;
constexpr uint32_t text_colour = 0x000000;
constexpr uint32_t highlight_colour = 0x2A5CAA;
constexpr uint32_t highlight_text_colour = 0xFFFFFF;

// Menu state.
bool open = false;
int32_t menu_x = 0, menu_y = 0;    // top-left corner in the client area
int32_t highlight = -1;            // highlighted item, -1 for none
bool opening_button_down = false;  // the right-button press that opened the menu is still held
bool moved_since_opening = false;  // the pointer moved while that button was held

// Opens beside the pointer, flipped to its other side where the area ends there.
int32_t place(int32_t at, int32_t size, int32_t area) {
  if (at + size <= area) return at;
  if (at - size >= 0) return at - size;
  return std::max(0, area - size);
}

void open_menu(int32_t x, int32_t y, int32_t area_width, int32_t area_height, int32_t item) {
  open = true;
  menu_x = place(x, menu_width, area_width);
  menu_y = place(y, menu_height, area_height);
  highlight = item;
}

int32_t choose(int32_t item) {
  zoom_menu_close();
  return zoom_menu_commands[item];
}

bool is_alt_space(const SDL_Event& event) {
  return event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_SPACE &&
         (event.key.keysym.mod & KMOD_ALT) != 0;
}

bool inside_menu(int32_t x, int32_t y) {
  return x >= menu_x && x < menu_x + menu_width && y >= menu_y && y < menu_y + menu_height;
}

int32_t key_input(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
      zoom_menu_close();
      return 0;
    case SDLK_UP:
      highlight = highlight <= 0 ? zoom_menu_item_count - 1 : highlight - 1;
      return 0;
    case SDLK_DOWN:
      highlight = (highlight + 1) % zoom_menu_item_count;
      return 0;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return highlight >= 0 ? choose(highlight) : 0;
    default:
      return 0;
  }
}

// A chosen item comes from a release over it, so that pressing, moving and
// releasing works as well as a click; the release of the press that opened
// the menu counts only when the pointer moved in between.
int32_t release_input(const SDL_MouseButtonEvent& button) {
  if (opening_button_down && button.button == SDL_BUTTON_RIGHT) {
    opening_button_down = false;
    if (!moved_since_opening) return 0;
  }
  const int32_t item = zoom_menu_item_at(button.x, button.y);
  return item >= 0 ? choose(item) : 0;
}

void fill(SDL_Surface* surface, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t rgb) {
  SDL_Rect rect{x, y, w, h};
  SDL_FillRect(surface, &rect,
               SDL_MapRGB(surface->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

void draw_text(SDL_Surface* surface, const char* text, int32_t x, int32_t y, uint32_t rgb) {
  for (; *text != '\0'; ++text, x += glyph_advance) {
    for (const Glyph& glyph : glyphs) {
      if (glyph.character != *text) continue;
      for (int32_t row = 0; row < 7; ++row)
        for (int32_t column = 0; column < 5; ++column)
          if ((glyph.rows[row] >> (4 - column)) & 1)
            fill(surface, x + column * glyph_scale, y + row * glyph_scale, glyph_scale, glyph_scale,
                 rgb);
    }
  }
}

}  // namespace

bool zoom_menu_is_open() { return open; }

void zoom_menu_close() {
  open = false;
  highlight = -1;
  opening_button_down = false;
  moved_since_opening = false;
}

int32_t zoom_menu_highlight() { return highlight; }

bool zoom_menu_takes(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      return open || is_alt_space(event);
    case SDL_MOUSEBUTTONDOWN:
      return open || event.button.button == SDL_BUTTON_RIGHT;
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_MOUSEWHEEL:
      return open;
    default:
      return false;
  }
}

int32_t zoom_menu_input(const SDL_Event& event, int32_t area_width, int32_t area_height) {
  if (!open) {
    if (is_alt_space(event)) {
      open_menu(0, 0, area_width, area_height, 0);
    } else if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_RIGHT) {
      open_menu(event.button.x, event.button.y, area_width, area_height, -1);
      highlight = zoom_menu_item_at(event.button.x, event.button.y);
      opening_button_down = true;
    }
    return 0;
  }
  switch (event.type) {
    case SDL_KEYDOWN:
      return key_input(event.key.keysym.sym);
    case SDL_MOUSEMOTION:
      highlight = zoom_menu_item_at(event.motion.x, event.motion.y);
      if (opening_button_down) moved_since_opening = true;
      return 0;
    case SDL_MOUSEBUTTONDOWN:
      if (!inside_menu(event.button.x, event.button.y)) zoom_menu_close();
      return 0;
    case SDL_MOUSEBUTTONUP:
      return release_input(event.button);
    default:
      return 0;
  }
}

int32_t zoom_menu_item_at(int32_t x, int32_t y) {
  if (!open) return -1;
  const int32_t left = menu_x + border, top = menu_y + border;
  if (x < left || x >= menu_x + menu_width - border || y < top) return -1;
  const int32_t item = (y - top) / item_height;
  return item < zoom_menu_item_count ? item : -1;
}

SDL_Rect zoom_menu_rect() {
  if (!open) return SDL_Rect{0, 0, 0, 0};
  return SDL_Rect{menu_x, menu_y, menu_width, menu_height};
}

void zoom_menu_draw(SDL_Surface* surface, int32_t origin_x, int32_t origin_y) {
  if (!open) return;
  const int32_t left = menu_x - origin_x, top = menu_y - origin_y;
  fill(surface, left, top, menu_width, menu_height, frame_colour);
  for (int32_t i = 0; i < zoom_menu_item_count; ++i) {
    const int32_t x = left + border, y = top + border + i * item_height;
    const bool lit = i == highlight;
    fill(surface, x, y, menu_width - 2 * border, item_height,
         lit ? highlight_colour : background_colour);
    draw_text(surface, zoom_menu_texts[i], x + text_left, y + text_top,
              lit ? highlight_text_colour : text_colour);
  }
}
