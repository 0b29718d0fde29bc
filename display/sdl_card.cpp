#include "display/sdl_card.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace {

void drop_enlarged(Card& card) {
  if (card.enlarged != nullptr) SDL_DestroyTexture(card.enlarged);
  card.enlarged = nullptr;
  card.enlarged_factor = 0;
}

void drop_over(Card& card) {
  if (card.over != nullptr) SDL_DestroyTexture(card.over);
  card.over = nullptr;
  card.over_width = card.over_height = 0;
}

void drop_textures(Card& card) {
  drop_enlarged(card);
  drop_over(card);
  if (card.texture != nullptr) SDL_DestroyTexture(card.texture);
  card.texture = nullptr;
  card.has_frame = false;
}

bool make_texture(Card& card) {
  drop_textures(card);
  card.texture = SDL_CreateTexture(card.renderer, card.texture_format, SDL_TEXTUREACCESS_STREAMING,
                                   card.texture_width, card.texture_height);
  card.textures_lost = false;
  return card.texture != nullptr;
}

bool make_renderer(Card& card) {
  drop_textures(card);
  if (card.renderer != nullptr) SDL_DestroyRenderer(card.renderer);
  // Vsync is switched on and off by the pace (picture/pace.h).
  card.renderer = SDL_CreateRenderer(card.window, -1, 0);
  card.vsync_on = false;
  card.device_lost = false;
  return card.renderer != nullptr;
}

// True when the renderer draws through a graphics card rather than SDL's
// software renderer or a software OpenGL (Mesa's llvmpipe, softpipe, swrast).
bool renderer_has_card(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_ACCELERATED) == 0)
    return false;
  if (SDL_strncmp(info.name, "opengl", 6) != 0) return true;
  // The renderer's context is current right after it was made.
  using GetString = const unsigned char* (*)(unsigned int);
  auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (get_string == nullptr) return true;
  constexpr unsigned int gl_renderer = 0x1F01;
  const char* name = reinterpret_cast<const char*>(get_string(gl_renderer));
  if (name == nullptr) return true;
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (SDL_strstr(name, software) != nullptr) return false;
  return true;
}

// The texture drawn nearest-neighbour into `enlarged` at `factor` times its
// size, made (again) where the factor changed; false when the card cannot
// draw into a texture, which is then said once and not asked again.
bool draw_enlarged(Card& card, int32_t factor) {
  if (card.enlarged_refused) return false;
  if (card.enlarged == nullptr || card.enlarged_factor != factor) {
    drop_enlarged(card);
    if (SDL_RenderTargetSupported(card.renderer))
      card.enlarged = SDL_CreateTexture(card.renderer, card.texture_format,
                                        SDL_TEXTUREACCESS_TARGET, card.texture_width * factor,
                                        card.texture_height * factor);
    if (card.enlarged == nullptr ||
        SDL_SetTextureScaleMode(card.enlarged, SDL_ScaleModeLinear) != 0) {
      std::fprintf(stderr, "The graphics card cannot draw into a texture (%s): the picture is "
                   "scaled by nearest neighbour.\n", SDL_GetError());
      std::fflush(stderr);
      drop_enlarged(card);
      card.enlarged_refused = true;
      return false;
    }
    card.enlarged_factor = factor;
  }
  const bool drawn = SDL_SetRenderTarget(card.renderer, card.enlarged) == 0 &&
                     SDL_RenderCopy(card.renderer, card.texture, nullptr, nullptr) == 0;
  SDL_SetRenderTarget(card.renderer, nullptr);
  return drawn;
}

// The texture to copy onto `place`: the texture itself where the place is a
// whole multiple of it on both axes (nearest neighbour is exact there) or
// not sharp, else its enlargement.
SDL_Texture* texture_for(Card& card, const SDL_Rect& place, bool sharp) {
  if (!sharp || (place.w % card.texture_width == 0 && place.h % card.texture_height == 0))
    return card.texture;
  const int32_t factor = std::max((place.w + card.texture_width - 1) / card.texture_width,
                                  (place.h + card.texture_height - 1) / card.texture_height);
  return draw_enlarged(card, factor) ? card.enlarged : card.texture;
}

// What lies over the picture, copied over it. It lies in the window's
// coordinates, as the pointer does; on a high-density output the card draws
// in pixels, more of them, and the copy is scaled by as much. Its texture is
// kept while its size stays.
void draw_over(Card& card, SDL_Surface* over, const SDL_Rect& at) {
  if (over == nullptr || SDL_RectEmpty(&at)) return;
  int window_w = 0, window_h = 0, pixels_w = 0, pixels_h = 0;
  SDL_GetWindowSize(card.window, &window_w, &window_h);
  if (window_w <= 0 || window_h <= 0 ||
      SDL_GetRendererOutputSize(card.renderer, &pixels_w, &pixels_h) != 0)
    return;
  if (card.over == nullptr || card.over_width != over->w || card.over_height != over->h) {
    drop_over(card);
    card.over = SDL_CreateTexture(card.renderer, over->format->format,
                                  SDL_TEXTUREACCESS_STREAMING, over->w, over->h);
    if (card.over == nullptr) return;
    card.over_width = over->w;
    card.over_height = over->h;
  }
  if (SDL_UpdateTexture(card.over, nullptr, over->pixels, over->pitch) != 0) return;
  const SDL_Rect to{at.x * pixels_w / window_w, at.y * pixels_h / window_h,
                    at.w * pixels_w / window_w, at.h * pixels_h / window_h};
  SDL_RenderCopy(card.renderer, card.over, nullptr, &to);
}

}  // namespace

bool card_start(Card& card, SDL_Window* window) {
  card = Card{};
  card.window = window;
  if (make_renderer(card) && renderer_has_card(card.renderer)) {
    card.in_use = true;
    return true;
  }
  card_stop(card);
  return false;
}

bool card_make_texture(Card& card, Uint32 format, int32_t width, int32_t height) {
  card.texture_format = format;
  card.texture_width = width;
  card.texture_height = height;
  return make_texture(card);
}

bool card_can_vsync(Card& card) {
  // Asked by switching it off: the pace switches it on where it wants it.
  if (card.renderer == nullptr || SDL_RenderSetVSync(card.renderer, 0) != 0) return false;
  card.vsync_on = false;
  return true;
}

bool card_take_event(Card& card, const SDL_Event& event) {
  if (event.type == SDL_RENDER_TARGETS_RESET)
    card.textures_lost = true;
  else if (event.type == SDL_RENDER_DEVICE_RESET)
    card.device_lost = true;
  else
    return false;
  return true;
}

bool card_upload(Card& card, RowConverter converter, const uint32_t* frame) {
  // A renderer that could not be made again is asked for again on the next frame.
  if ((card.device_lost || card.renderer == nullptr) && !make_renderer(card)) return false;
  if ((card.textures_lost || card.texture == nullptr) && !make_texture(card)) return false;
  // In the Frame's own format the texture takes the frame as it is, with no
  // copy of ours on the way.
  if (converter == convert_row_xrgb32) {
    if (SDL_UpdateTexture(card.texture, nullptr, frame, card.texture_width * 4) != 0) return false;
    card.has_frame = true;
    return true;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(card.texture, nullptr, &pixels, &pitch) != 0) return false;
  convert_frame(converter, frame, card.texture_width, card.texture_height,
                static_cast<uint8_t*>(pixels), pitch);
  SDL_UnlockTexture(card.texture);
  card.has_frame = true;
  return true;
}

bool card_has_frame(const Card& card) {
  return card.has_frame && card.texture != nullptr && !card.textures_lost && !card.device_lost;
}

void card_set_vsync(Card& card, bool vsync) {
  if (card.renderer == nullptr || vsync == card.vsync_on) return;
  SDL_RenderSetVSync(card.renderer, vsync ? 1 : 0);
  card.vsync_on = vsync;
}

void card_output_size(const Card& card, int* width, int* height) {
  *width = *height = 0;
  if (card.renderer != nullptr) SDL_GetRendererOutputSize(card.renderer, width, height);
}

void card_show(Card& card, const SDL_Rect& place, bool sharp, SDL_Surface* over,
               const SDL_Rect& over_at) {
  if (card.renderer == nullptr) return;
  int output_width = 0, output_height = 0;
  card_output_size(card, &output_width, &output_height);
  // Drawn before the clear: the clear is the window's.
  SDL_Texture* shown = texture_for(card, place, sharp);
  if (place.x != 0 || place.y != 0 || place.w != output_width || place.h != output_height) {
    SDL_SetRenderDrawColor(card.renderer, 0, 0, 0, 255);
    SDL_RenderClear(card.renderer);
  }
  SDL_RenderCopy(card.renderer, shown, nullptr, &place);
  draw_over(card, over, over_at);
  SDL_RenderPresent(card.renderer);
}

void card_stop(Card& card) {
  drop_textures(card);
  if (card.renderer != nullptr) SDL_DestroyRenderer(card.renderer);
  card.renderer = nullptr;
  card.device_lost = false;
  card.textures_lost = false;
  card.in_use = false;
}
