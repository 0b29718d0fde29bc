#include "display/sdl_card.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;  // streaming, in the window's own pixel format
// Sharp: the texture at a whole multiple, which the card draws into and
// scales down from with linear filtering; made for `enlarged_factor`.
SDL_Texture* enlarged = nullptr;
int32_t enlarged_factor = 0;
bool enlarged_refused = false;  // the card cannot draw into a texture: nearest, said once
Uint32 texture_format = SDL_PIXELFORMAT_UNKNOWN;
int32_t texture_width = 0;   // pixels
int32_t texture_height = 0;  // pixels
bool vsync_on = false;       // the renderer's present waits for the blank
bool has_frame = false;      // the texture holds a converted frame
bool in_use = false;         // a card was found; stays so through a lost device

// Set by the reset events; mended on the next frame.
bool textures_lost = false;
bool device_lost = false;

void drop_enlarged() {
  if (enlarged != nullptr) SDL_DestroyTexture(enlarged);
  enlarged = nullptr;
  enlarged_factor = 0;
}

bool make_texture() {
  drop_enlarged();
  if (texture != nullptr) SDL_DestroyTexture(texture);
  has_frame = false;
  texture = SDL_CreateTexture(renderer, texture_format, SDL_TEXTUREACCESS_STREAMING, texture_width,
                              texture_height);
  textures_lost = false;
  return texture != nullptr;
}

bool make_renderer() {
  drop_enlarged();
  if (texture != nullptr) SDL_DestroyTexture(texture);
  texture = nullptr;
  has_frame = false;
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  // Vsync is switched on and off by the pace (picture/pace.h).
  renderer = SDL_CreateRenderer(window, -1, 0);
  vsync_on = false;
  device_lost = false;
  return renderer != nullptr;
}

// True when the renderer draws through a graphics card rather than SDL's
// software renderer or a software OpenGL (Mesa's llvmpipe, softpipe, swrast).
bool renderer_has_card() {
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
bool draw_enlarged(int32_t factor) {
  if (enlarged_refused) return false;
  if (enlarged == nullptr || enlarged_factor != factor) {
    drop_enlarged();
    if (SDL_RenderTargetSupported(renderer))
      enlarged = SDL_CreateTexture(renderer, texture_format, SDL_TEXTUREACCESS_TARGET,
                                   texture_width * factor, texture_height * factor);
    if (enlarged == nullptr || SDL_SetTextureScaleMode(enlarged, SDL_ScaleModeLinear) != 0) {
      std::fprintf(stderr, "The graphics card cannot draw into a texture (%s): the picture is "
                   "scaled by nearest neighbour.\n", SDL_GetError());
      std::fflush(stderr);
      drop_enlarged();
      enlarged_refused = true;
      return false;
    }
    enlarged_factor = factor;
  }
  const bool drawn = SDL_SetRenderTarget(renderer, enlarged) == 0 &&
                     SDL_RenderCopy(renderer, texture, nullptr, nullptr) == 0;
  SDL_SetRenderTarget(renderer, nullptr);
  return drawn;
}

// The texture to copy onto `place`: the texture itself where the place is a
// whole multiple of it on both axes (nearest neighbour is exact there) or
// not sharp, else its enlargement.
SDL_Texture* texture_for(const SDL_Rect& place, bool sharp) {
  if (!sharp || (place.w % texture_width == 0 && place.h % texture_height == 0))
    return texture;
  const int32_t factor = std::max((place.w + texture_width - 1) / texture_width,
                                  (place.h + texture_height - 1) / texture_height);
  return draw_enlarged(factor) ? enlarged : texture;
}

}  // namespace

bool card_start(SDL_Window* for_window) {
  window = for_window;
  if (make_renderer() && renderer_has_card()) {
    in_use = true;
    return true;
  }
  card_stop();
  return false;
}

bool card_in_use() { return in_use; }

bool card_make_texture(Uint32 format, int32_t width, int32_t height) {
  texture_format = format;
  texture_width = width;
  texture_height = height;
  return make_texture();
}

bool card_can_vsync() {
  // Asked by switching it off: the pace switches it on where it wants it.
  if (renderer == nullptr || SDL_RenderSetVSync(renderer, 0) != 0) return false;
  vsync_on = false;
  return true;
}

bool card_take_event(const SDL_Event& event) {
  if (event.type == SDL_RENDER_TARGETS_RESET)
    textures_lost = true;
  else if (event.type == SDL_RENDER_DEVICE_RESET)
    device_lost = true;
  else
    return false;
  return true;
}

bool card_upload(RowConverter converter, const uint32_t* frame) {
  // A renderer that could not be made again is asked for again on the next frame.
  if ((device_lost || renderer == nullptr) && !make_renderer()) return false;
  if ((textures_lost || texture == nullptr) && !make_texture()) return false;
  // In the Frame's own format the texture takes the frame as it is, with no
  // copy of ours on the way.
  if (converter == convert_row_xrgb32) {
    if (SDL_UpdateTexture(texture, nullptr, frame, texture_width * 4) != 0) return false;
    has_frame = true;
    return true;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
  convert_frame(converter, frame, texture_width, texture_height, static_cast<uint8_t*>(pixels),
                pitch);
  SDL_UnlockTexture(texture);
  has_frame = true;
  return true;
}

bool card_has_frame() { return has_frame && texture != nullptr && !textures_lost && !device_lost; }

void card_set_vsync(bool vsync) {
  if (renderer == nullptr || vsync == vsync_on) return;
  SDL_RenderSetVSync(renderer, vsync ? 1 : 0);
  vsync_on = vsync;
}

void card_show(SDL_Rect (*place_in)(int width, int height),
               void (*draw_over)(SDL_Renderer* renderer), bool sharp) {
  if (renderer == nullptr) return;
  int output_width = 0, output_height = 0;
  SDL_GetRendererOutputSize(renderer, &output_width, &output_height);
  SDL_Rect place = place_in(output_width, output_height);
  // Drawn before the clear: the clear is the window's.
  SDL_Texture* shown = texture_for(place, sharp);
  if (place.x != 0 || place.y != 0 || place.w != output_width || place.h != output_height) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  SDL_RenderCopy(renderer, shown, nullptr, &place);
  if (draw_over != nullptr) draw_over(renderer);
  SDL_RenderPresent(renderer);
}

void card_stop() {
  drop_enlarged();
  if (texture != nullptr) SDL_DestroyTexture(texture);
  texture = nullptr;
  has_frame = false;
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  renderer = nullptr;
  device_lost = false;
  textures_lost = false;
  in_use = false;
}
