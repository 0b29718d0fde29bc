#include "display/frame_show.h"

#include <vector>

#include "display/frame_clock.h"
#include "picture/nearest_scale.h"
#include "display/sdl_card.h"
#include "display/sdl_start.h"
#include "picture/sharp_scale.h"

namespace {

// What the window's surface holds: the surface whose black surround is
// drawn, and what its picture was last drawn for, with the frame drawn then
// (empty when something was drawn over it, which must be drawn over again).
// On a surface whose format we have no converter for, the picture is scaled
// into `staged`, in the Frame's own format at the place's size, which SDL
// then converts onto the surface.
struct SurfaceShown {
  SDL_Surface* surface;
  int width, height;  // the surface's
  void* pixels;
  SDL_Rect place, drawn;
  RowConverter converter;
  std::vector<uint32_t> frame;
  SDL_Surface* staged;
};
SurfaceShown shown{nullptr, 0, 0, nullptr, {}, {}, nullptr, {}, nullptr};

// The scaling of the mode: sharp blends only where a side is not a whole
// multiple of the frame's; at whole factors it is nearest neighbour, which
// is cheaper.
decltype(&scale_frame) scaler_for(const FramePicture& picture, const SDL_Rect& place) {
  const bool blend = picture.mode == ScaleMode::sharp &&
                     (place.w % picture.width != 0 || place.h % picture.height != 0);
  return blend ? sharp_scale_frame : scale_frame;
}

// The picture on a surface of a format we have no converter for: scaled by
// the same scalers into `staged`, and converted from there by SDL.
void show_through_staged(const FramePicture& picture, SDL_Surface* target, const SDL_Rect& place) {
  if (shown.staged == nullptr || shown.staged->w != place.w || shown.staged->h != place.h) {
    SDL_FreeSurface(shown.staged);
    shown.staged = SDL_CreateRGBSurfaceWithFormat(0, place.w, place.h, 32, SDL_PIXELFORMAT_RGB888);
    if (shown.staged == nullptr) return;
  }
  const PixelArea to{static_cast<uint8_t*>(shown.staged->pixels), place.w, place.h,
                     shown.staged->pitch};
  scaler_for(picture, place)(picture.frame, picture.width, picture.height, convert_row_xrgb32, 4,
                             to, AreaPart{0, 0, place.w, place.h}, nullptr);
  SDL_Rect at = place;
  SDL_BlitSurface(shown.staged, nullptr, target, &at);
}

bool same_rect(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// The converter for an SDL pixel format, or nullptr.
RowConverter converter_for_format(Uint32 format) {
  int bits = 0;
  Uint32 red = 0, green = 0, blue = 0, alpha = 0;
  if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format) ||
      SDL_ISPIXELFORMAT_FOURCC(format) ||
      !SDL_PixelFormatEnumToMasks(format, &bits, &red, &green, &blue, &alpha))
    return nullptr;
  // The storage size, not the significant bits: 5-5-5 counts 16.
  return select_row_converter(SDL_BYTESPERPIXEL(format) * 8u, red, green, blue);
}

// The part of the window's surface that lies on a screen: only it is drawn
// and sent. The screens' bounding box stands for them all. On Wayland the
// window's place is the compositor's secret: all of it.
SDL_Rect visible_part(SDL_Window* window, int width, int height) {
  SDL_Rect surface{0, 0, width, height};
  if (on_wayland()) return surface;
  SDL_Rect screens{0, 0, 0, 0};
  for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(i, &bounds) == 0) SDL_UnionRect(&screens, &bounds, &screens);
  }
  if (SDL_RectEmpty(&screens)) return surface;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  screens.x -= x;
  screens.y -= y;
  SDL_Rect visible{0, 0, 0, 0};
  SDL_IntersectRect(&surface, &screens, &visible);
  return visible;
}

// Without a card: the frame scaled onto the window's own surface.
void show_on_surface(SDL_Window* window, const FramePicture& picture,
                     SDL_Rect (*place_in)(int width, int height),
                     void (*draw_over)(SDL_Surface* surface), bool exposed) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (target == nullptr || picture.frame == nullptr) return;
  const SDL_Rect place = place_in(target->w, target->h);
  // The black around the picture is drawn once for each new surface, and
  // sent with the picture then and when the window is uncovered; otherwise
  // only the picture's part is.
  bool whole = exposed;
  if (target != shown.surface || target->w != shown.width || target->h != shown.height) {
    if (place.x != 0 || place.y != 0 || place.w != target->w || place.h != target->h)
      SDL_FillRect(target, nullptr, 0);
    shown.surface = target;
    shown.width = target->w;
    shown.height = target->h;
    whole = true;
  }
  const SDL_Rect visible = visible_part(window, target->w, target->h);
  SDL_Rect drawn{0, 0, 0, 0};
  SDL_IntersectRect(&place, &visible, &drawn);
  // Mostly the window's own format; another video driver's surface may have
  // another, which a converter of ours or else SDL's conversion handles.
  const RowConverter converter = target->format->format == picture.format
                                     ? picture.converter
                                     : converter_for_format(target->format->format);
  // What is sent when the window is not sent whole.
  SDL_Rect changed[WrittenBands::most] = {drawn};
  int changed_count = 1;
  if (converter == nullptr) {
    show_through_staged(picture, target, place);
  } else if (!SDL_RectEmpty(&drawn) && SDL_LockSurface(target) == 0) {
    const int bytes = target->format->BytesPerPixel;
    const PixelArea to{
        static_cast<uint8_t*>(target->pixels) + place.y * target->pitch + place.x * bytes, place.w,
        place.h, target->pitch};
    const AreaPart part{drawn.x - place.x, drawn.y - place.y, drawn.w, drawn.h};
    // The surface keeps what was drawn: rows of the frame that did not change
    // since are not drawn again, unless the surface, the picture's place or
    // its format changed, or a menu lies over it.
    const size_t frame_size =
        static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height);
    const bool same = draw_over == nullptr && !whole && shown.frame.size() == frame_size &&
                      shown.pixels == target->pixels && same_rect(shown.place, place) &&
                      same_rect(shown.drawn, drawn) && shown.converter == converter;
    const WrittenBands written =
        scaler_for(picture, place)(picture.frame, picture.width, picture.height, converter, bytes,
                                   to, part, same ? shown.frame.data() : nullptr);
    if (!same) {
      // What a draw_over covers is drawn again the next time.
      if (draw_over == nullptr)
        shown.frame.assign(picture.frame, picture.frame + frame_size);
      else
        shown.frame.clear();
      shown.pixels = target->pixels;
      shown.place = place;
      shown.drawn = drawn;
      shown.converter = converter;
    }
    SDL_UnlockSurface(target);
    // The written bands alone: the rows between them are as the screen has them.
    changed_count = written.count;
    for (int i = 0; i < written.count; ++i) {
      const AreaPart& band = written.bands[i];
      changed[i] = SDL_Rect{place.x + band.x, place.y + band.y, band.width, band.height};
    }
  }
  if (draw_over != nullptr) {
    draw_over(target);
    changed[0] = drawn;
    changed_count = 1;
  }
  if (whole) {
    changed[0] = visible;
    changed_count = 1;
  }
  if (changed_count == 0 || SDL_RectEmpty(&changed[0])) return;
  SDL_UpdateWindowSurfaceRects(window, changed, changed_count);
}

}  // namespace

RowConverter converter_for_window(SDL_Window* window, Uint32* format) {
  Uint32 found = SDL_GetWindowPixelFormat(window);
  *format = found;
  RowConverter converter = converter_for_format(found);
  if (converter == nullptr)
    SDL_SetError("the screen's pixel format (%s, %d bits a pixel) is not one the intro draws",
                 SDL_GetPixelFormatName(found), static_cast<int>(SDL_BITSPERPIXEL(found)));
  return converter;
}

bool start_picture(SDL_Window* window, int32_t width, int32_t height, ScaleMode mode,
                   FramePicture* picture) {
  *picture = FramePicture{nullptr, SDL_PIXELFORMAT_UNKNOWN, nullptr, width, height, mode};
  picture->converter = converter_for_window(window, &picture->format);
  if (picture->converter == nullptr) return false;
  if (card_in_use() && !card_make_texture(picture->format, width, height)) return false;
  pace_begin(window, card_can_vsync());
  return true;
}

bool take_frame(FramePicture* picture, const uint32_t* frame) {
  if (card_in_use()) return card_upload(picture->converter, frame);
  picture->frame = frame;
  return true;
}

bool frame_can_show_again(const FramePicture& picture) {
  return card_in_use() ? card_has_frame() : picture.frame != nullptr;
}

void show_frame(SDL_Window* window, const FramePicture& picture,
                SDL_Rect (*place_in)(int width, int height), const DrawOver& over, bool exposed) {
  if (card_in_use())
    card_show(place_in, over.with_card, picture.mode == ScaleMode::sharp);
  else
    show_on_surface(window, picture, place_in, over.on_surface, exposed);
}
