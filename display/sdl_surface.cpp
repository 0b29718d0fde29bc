#include "display/sdl_surface.h"

#include "display/sdl_start.h"
#include "picture/nearest_scale.h"
#include "picture/sharp_scale.h"

namespace {

// The scaling of the mode: sharp blends only where a side is not a whole
// multiple of the frame's; at whole factors it is nearest neighbour, which
// is cheaper.
decltype(&scale_frame) scaler_for(const PictureFit& fit, const SDL_Rect& place) {
  const bool blend = fit.mode == ScaleMode::sharp &&
                     (place.w % fit.frame_width != 0 || place.h % fit.frame_height != 0);
  return blend ? sharp_scale_frame : scale_frame;
}

// The picture on a surface of a format we have no converter for: scaled by
// the same scalers into `staged`, and converted from there by SDL.
void show_through_staged(SurfacePicture& shown, const SurfaceFrame& frame, SDL_Surface* target,
                         const SDL_Rect& place) {
  if (shown.staged == nullptr || shown.staged->w != place.w || shown.staged->h != place.h) {
    SDL_FreeSurface(shown.staged);
    shown.staged = SDL_CreateRGBSurfaceWithFormat(0, place.w, place.h, 32, SDL_PIXELFORMAT_RGB888);
    if (shown.staged == nullptr) return;
  }
  const PixelArea to{static_cast<uint8_t*>(shown.staged->pixels), place.w, place.h,
                     shown.staged->pitch};
  scaler_for(frame.fit, place)(frame.frame, frame.fit.frame_width, frame.fit.frame_height,
                               convert_row_xrgb32, 4, to, AreaPart{0, 0, place.w, place.h},
                               nullptr);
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
SDL_Rect visible_part(SurfacePicture& shown, SDL_Window* window, int width, int height) {
  SDL_Rect surface{0, 0, width, height};
  if (on_wayland()) return surface;
  if (!shown.screens_read) {
    shown.screens = SDL_Rect{0, 0, 0, 0};
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect bounds;
      if (SDL_GetDisplayBounds(i, &bounds) == 0) SDL_UnionRect(&shown.screens, &bounds, &shown.screens);
    }
    shown.screens_read = true;
  }
  if (SDL_RectEmpty(&shown.screens)) return surface;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_Rect screens = shown.screens;
  screens.x -= x;
  screens.y -= y;
  SDL_Rect visible{0, 0, 0, 0};
  SDL_IntersectRect(&surface, &screens, &visible);
  return visible;
}

// A new surface (the first, or the window resized): the black around the
// picture is drawn once on it, and the whole of it is sent.
bool take_new_surface(SurfacePicture& shown, SDL_Surface* target, const SDL_Rect& place) {
  if (target == shown.surface && target->w == shown.width && target->h == shown.height)
    return false;
  if (place.x != 0 || place.y != 0 || place.w != target->w || place.h != target->h)
    SDL_FillRect(target, nullptr, 0);
  shown.surface = target;
  shown.width = target->w;
  shown.height = target->h;
  return true;
}

// Scales the frame onto `drawn`, the part of its place on a screen. The
// surface keeps what was drawn: only what changed in the frame since is
// drawn again, unless the surface, the picture's place or its format
// changed, or something lay over it. Returns how many of `changed` it set
// (1, the drawn part as it stands, where nothing could be drawn).
int draw_picture(SurfacePicture& shown, const SurfaceFrame& frame, SDL_Surface* target,
                 RowConverter converter, const SDL_Rect& place, const SDL_Rect& drawn, bool whole,
                 SDL_Rect* changed) {
  if (SDL_RectEmpty(&drawn) || SDL_LockSurface(target) != 0) {
    shown.holds_frame = false;
    return 1;
  }
  const int bytes = target->format->BytesPerPixel;
  const PixelArea to{
      static_cast<uint8_t*>(target->pixels) + place.y * target->pitch + place.x * bytes, place.w,
      place.h, target->pitch};
  const AreaPart part{drawn.x - place.x, drawn.y - place.y, drawn.w, drawn.h};
  const bool same = frame.over == nullptr && !whole && shown.holds_frame &&
                    shown.pixels == target->pixels && same_rect(shown.place, place) &&
                    same_rect(shown.drawn, drawn) && shown.converter == converter;
  const WrittenBands written = scaler_for(frame.fit, place)(
      frame.frame, frame.fit.frame_width, frame.fit.frame_height, converter, bytes, to, part,
      same ? frame.changed : nullptr);
  // What lies over the picture is drawn again the next time.
  shown.holds_frame = frame.over == nullptr;
  shown.pixels = target->pixels;
  shown.place = place;
  shown.drawn = drawn;
  shown.converter = converter;
  SDL_UnlockSurface(target);
  // The written bands alone: the rows between them are as the screen has them.
  for (int i = 0; i < written.count; ++i) {
    const AreaPart& band = written.bands[i];
    changed[i] = SDL_Rect{place.x + band.x, place.y + band.y, band.width, band.height};
  }
  return written.count;
}

}  // namespace

void surface_show(SurfacePicture& shown, SDL_Window* window, const SurfaceFrame& frame) {
  SDL_Surface* target = SDL_GetWindowSurface(window);
  if (target == nullptr || frame.frame == nullptr) return;
  const Place at = place_picture(frame.fit, target->w, target->h);
  const SDL_Rect place{at.x, at.y, at.width, at.height};
  const bool whole = take_new_surface(shown, target, place) || frame.whole;
  if (whole) surface_screens_changed(shown);
  const SDL_Rect visible = visible_part(shown, window, target->w, target->h);
  SDL_Rect drawn{0, 0, 0, 0};
  SDL_IntersectRect(&place, &visible, &drawn);
  // Mostly the window's own format; another video driver's surface may have
  // another, which a converter of ours or else SDL's conversion handles.
  const RowConverter converter = target->format->format == frame.format
                                     ? frame.converter
                                     : converter_for_format(target->format->format);
  // What is sent when the window is not sent whole.
  SDL_Rect changed[WrittenBands::most] = {drawn};
  int changed_count = 1;
  if (converter == nullptr) {
    show_through_staged(shown, frame, target, place);
    shown.holds_frame = false;
  } else {
    changed_count = draw_picture(shown, frame, target, converter, place, drawn, whole, changed);
  }
  if (frame.over != nullptr) {
    SDL_Rect over_at = frame.over_at;
    SDL_BlitSurface(frame.over, nullptr, target, &over_at);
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

void surface_screens_changed(SurfacePicture& shown) { shown.screens_read = false; }

void surface_stop(SurfacePicture& shown) {
  SDL_FreeSurface(shown.staged);
  shown = SurfacePicture{};
}
