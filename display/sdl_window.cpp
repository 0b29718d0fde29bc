#include "display/sdl_window.h"

#include <vector>

#include "assets/frame_drawn.h"
#include "display/sdl_card.h"
#include "display/sdl_pace.h"
#include "display/sdl_start.h"
#include "display/sdl_surface.h"
#include "assets/images.h"
#include "picture/row_converters.h"

namespace {

// The window and everything that lives as long as it.
struct Window {
  SDL_Window* sdl;  // nullptr when there is none
  PictureFit fit;
  // The window's pixel format, and the converter for it.
  Uint32 format;
  RowConverter converter;
  // With a card the frame goes into the card's texture; without one it is
  // read straight from the frame last given when shown, so it is kept.
  Card card;
  SurfacePicture surface;
  const uint32_t* frame;
  // What lay over the last frame (shown again with it), and the surface the
  // program draws it into.
  WindowOver over;
  SDL_Surface* over_picture;
  bool send_whole;  // the next present sends the whole window
  // What the frame step drew since the frame last shown, read from its
  // record at each present.
  ChangedColumns changed;
};
Window window{};

// The converter for the window's pixel format (storage size in bits, so a
// 5-5-5 format counts 16, and the red, green and blue masks), or nullptr when
// none handles it or the format is not plain RGB, with SDL's error naming the
// format.
RowConverter converter_for_window(Uint32 format) {
  int bits = 0;
  Uint32 red = 0, green = 0, blue = 0, alpha = 0;
  RowConverter converter = nullptr;
  if (format != SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_INDEXED(format) &&
      !SDL_ISPIXELFORMAT_FOURCC(format) &&
      SDL_PixelFormatEnumToMasks(format, &bits, &red, &green, &blue, &alpha))
    converter = select_row_converter(SDL_BYTESPERPIXEL(format) * 8u, red, green, blue);
  if (converter == nullptr)
    SDL_SetError("the screen's pixel format (%s, %d bits a pixel) is not one the intro draws",
                 SDL_GetPixelFormatName(format), static_cast<int>(SDL_BITSPERPIXEL(format)));
  return converter;
}

// Full screen in the given mode where it works, else on the desktop's mode.
bool go_full_screen(const SDL_DisplayMode* mode) {
  if (mode != nullptr && SDL_SetWindowDisplayMode(window.sdl, mode) == 0 &&
      SDL_SetWindowFullscreen(window.sdl, SDL_WINDOW_FULLSCREEN) == 0)
    return true;
  return SDL_SetWindowFullscreen(window.sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

// Where the frame changed since the frame last shown, from the frame step's
// record (of the Frame, which the programs show); nullptr where it counts as
// drawn everywhere.
const ChangedColumns* changed_since_shown() {
  const int32_t rows = window.fit.frame_height;
  if (frame_drawn_everywhere() || window.frame != Frame || window.fit.frame_width != frame_width ||
      rows != frame_height)
    return nullptr;
  // Scaled, each pixel of the frame is written and sent several times over:
  // the rows the show redraws as they were are compared first, and each
  // span is written and sent on its own. Unscaled, a pixel costs less than
  // a piece: each row goes as one span from its first to its last.
  SDL_Surface* surface = SDL_GetWindowSurface(window.sdl);
  const bool scaled =
      surface != nullptr &&
      place_picture(window.fit, surface->w, surface->h).width != window.fit.frame_width;
  if (scaled) narrow_frame_drawn();
  ChangedColumns& changed = window.changed;
  changed.spans.clear();
  changed.row_start.clear();
  changed.row_start.push_back(0);
  const DrawnRows drawn = frame_drawn_rows();
  for (int32_t y = 0; y < rows; ++y) {
    if (y >= drawn.first && y <= drawn.last) {
      const DrawnSpans spans = frame_drawn_in_row(y);
      if (scaled) {
        for (const RowSpan& s : spans) changed.spans.push_back(ColumnSpan{s.first, s.last});
      } else if (!spans.empty()) {
        changed.spans.push_back(ColumnSpan{spans.begin()->first, spans.end()[-1].last});
      }
    }
    changed.row_start.push_back(static_cast<int32_t>(changed.spans.size()));
  }
  return &changed;
}

// Shows the frame last taken, with what lies over it.
void show(bool whole) {
  if (window.card.in_use) {
    int width = 0, height = 0;
    card_output_size(window.card, &width, &height);
    const Place at = place_picture(window.fit, width, height);
    card_show(window.card, SDL_Rect{at.x, at.y, at.width, at.height},
              window.fit.mode == ScaleMode::sharp, window.over.picture, window.over.at);
  } else {
    surface_show(window.surface, window.sdl,
                 SurfaceFrame{window.frame, window.fit, window.converter, window.format,
                              window.over.picture, window.over.at, whole, changed_since_shown()});
  }
}

// The pace's present: with vsync on the vertical blank (only the card's
// present can wait; the window's surface shows each frame as it is sent).
void present_now(bool vsync) {
  card_set_vsync(window.card, vsync);
  show(window.send_whole);
  window.send_whole = false;
}

bool can_show_again() {
  return window.card.in_use ? card_has_frame(window.card) : window.frame != nullptr;
}

}  // namespace

bool window_open(const WindowPlan& plan) {
  window = Window{};
  window.fit = plan.fit;
  window.sdl = SDL_CreateWindow(plan.title, plan.rect.x, plan.rect.y, plan.rect.w, plan.rect.h,
                                plan.flags);
  if (window.sdl == nullptr) return display_failure() != 0;
  set_window_icon(window.sdl);
  if (plan.full_screen) {
    if (!go_full_screen(plan.mode)) return display_failure() != 0;
    SDL_ShowWindow(window.sdl);
  }
  // The renderer may give the window another visual: the format is read after it.
  const bool card = card_start(window.card, window.sdl);
  if (!card && SDL_GetWindowSurface(window.sdl) == nullptr) return display_failure() != 0;
  window.format = SDL_GetWindowPixelFormat(window.sdl);
  window.converter = converter_for_window(window.format);
  if (window.converter == nullptr) return display_failure() != 0;
  if (card && !card_make_texture(window.card, window.format, plan.fit.frame_width,
                                 plan.fit.frame_height))
    return display_failure() != 0;
  sdl_pace_start(window.sdl, card_can_vsync(window.card));
  return true;
}

SDL_Window* window_handle() { return window.sdl; }

SDL_Surface* window_over_picture(int width, int height) {
  SDL_Surface*& picture = window.over_picture;
  if (picture != nullptr && picture->w == width && picture->h == height) return picture;
  SDL_FreeSurface(picture);
  // The card takes it in a format of its own; the window's surface in its
  // own, so that it is copied as drawn.
  SDL_Surface* target = window.card.in_use ? nullptr : SDL_GetWindowSurface(window.sdl);
  const Uint32 format =
      target != nullptr ? target->format->format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, SDL_BITSPERPIXEL(format), format);
  if (picture != nullptr) SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
  return picture;
}

bool window_take_event(const SDL_Event& event) {
  if (card_take_event(window.card, event)) return true;
  if (event.type == SDL_DISPLAYEVENT) surface_screens_changed(window.surface);
  if (event.type != SDL_WINDOWEVENT) return false;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_EXPOSED:
      // Uncovered while no frames are shown: the last picture again.
      if (can_show_again()) show(true);
      break;
    case SDL_WINDOWEVENT_MOVED:
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_DISPLAY_CHANGED:
      surface_screens_changed(window.surface);
      break;
    default:
      break;
  }
  return false;
}

int32_t window_present(const uint32_t* frame, const WindowOver& over) {
  if (window.card.in_use) {
    if (!card_upload(window.card, window.converter, frame)) {
      // Not shown: what was drawn for it is drawn with the next one.
      keep_frame_drawn();
      sdl_pace_drop();
      return 0;
    }
  } else {
    window.frame = frame;
  }
  window.over = over;
  sdl_pace_present(present_now);
  return 1;
}

void window_follow_display() { sdl_pace_start(window.sdl, card_can_vsync(window.card)); }

void window_send_whole() { window.send_whole = true; }

WindowFacts window_facts() {
  WindowFacts facts{0, window.fit.frame_width, window.fit.frame_height, false, {}, window.fit.mode};
  if (window.sdl != nullptr) {
    SDL_GetWindowSize(window.sdl, &facts.width, &facts.height);
    facts.full_screen = (SDL_GetWindowFlags(window.sdl) & SDL_WINDOW_FULLSCREEN) != 0;
    facts.display = SDL_GetWindowDisplayIndex(window.sdl);
  }
  facts.place = place_picture(window.fit, facts.width, facts.height);
  return facts;
}

void window_close() {
  card_stop(window.card);
  surface_stop(window.surface);
  SDL_FreeSurface(window.over_picture);
  // Always; SDL only reports an error when there is none.
  if (window.sdl != nullptr) SDL_DestroyWindow(window.sdl);
  window = Window{};
  sdl_video_stop();
}
