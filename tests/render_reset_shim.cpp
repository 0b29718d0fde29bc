// A stand-in for a display that loses its resources, loaded into a real
// program (full screen, or the windowed one) with LD_PRELOAD: a lost device
// or lost textures cannot be had for real under a virtual X server. After the QVX_RESET_AT-th
// presented frame it does what SDL reports then:
//   QVX_RESET_KIND=targets  the textures made so far are lost (locks and
//                           copies of them fail) and SDL_RENDER_TARGETS_RESET
//                           is queued;
//   QVX_RESET_KIND=device   the renderer and its textures are lost (nothing
//                           drawn with them reaches the screen) and
//                           SDL_RENDER_DEVICE_RESET is queued;
//   QVX_RESET_KIND=device-late  the same, and the device is not back at
//                           once: the first renderer asked for after the
//                           loss cannot be made.
// Whatever is made afterwards works. A presenter that does not recreate what
// it lost shows nothing from then on. The stand-in display has a graphics
// card: its renderer reports itself accelerated and no software rasterizer,
// so the presenter keeps the renderer (the resources only a card can lose).
// With QVX_NO_RENDER_TARGETS set the card cannot draw into a texture (an
// old card's limit): SDL_RenderTargetSupported says no.
// QVX_RESET_LOG names a file that gets one line: the frame of the loss and
// how many frames were shown after it.
#include <SDL.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int max_textures = 64;

int reset_at = 0;          // presented frames before the loss; 0: never
bool device_kind = false;  // true: the renderer is lost as well
bool device_late = false;  // true: the first new renderer fails
int presents = 0;          // SDL_RenderPresent calls so far
int shown_after = 0;       // frames presented with a picture copied after the loss
bool copied = false;       // a copy succeeded since the last present
bool reset_done = false;
SDL_Renderer* lost_renderer = nullptr;
SDL_Texture* lost[max_textures] = {};  // textures made before the loss
SDL_Texture* made[max_textures] = {};  // textures alive, in order of making

template <typename F>
F real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

void read_settings() {
  static bool read = false;
  if (read) return;
  read = true;
  if (const char* at = std::getenv("QVX_RESET_AT")) reset_at = std::atoi(at);
  const char* kind = std::getenv("QVX_RESET_KIND");
  device_late = kind != nullptr && std::strcmp(kind, "device-late") == 0;
  device_kind = device_late || (kind != nullptr && std::strcmp(kind, "device") == 0);
}

bool is_lost(SDL_Texture* texture) {
  for (SDL_Texture* t : lost)
    if (t != nullptr && t == texture) return true;
  return false;
}

void forget(SDL_Texture* texture) {
  for (SDL_Texture*& t : lost)
    if (t == texture) t = nullptr;
  for (SDL_Texture*& t : made)
    if (t == texture) t = nullptr;
}

void write_log() {
  const char* path = std::getenv("QVX_RESET_LOG");
  if (path == nullptr) return;
  if (std::FILE* log = std::fopen(path, "w")) {
    std::fprintf(log, "lost after frame %d, %d frames shown after it\n", reset_at, shown_after);
    std::fclose(log);
  }
}

void lose_resources(SDL_Renderer* renderer) {
  reset_done = true;
  std::memcpy(lost, made, sizeof lost);
  SDL_Event event{};
  if (device_kind) {
    lost_renderer = renderer;
    event.type = SDL_RENDER_DEVICE_RESET;
  } else {
    event.type = SDL_RENDER_TARGETS_RESET;
  }
  SDL_PushEvent(&event);
  std::atexit(write_log);
}

}  // namespace

extern "C" {

int SDL_GetRendererInfo(SDL_Renderer* renderer, SDL_RendererInfo* info) {
  int result =
      real<int (*)(SDL_Renderer*, SDL_RendererInfo*)>("SDL_GetRendererInfo")(renderer, info);
  if (result == 0) {
    info->flags |= SDL_RENDERER_ACCELERATED;
    info->name = "stand-in card";
  }
  return result;
}

SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
  if (reset_done && device_late) {
    device_late = false;
    SDL_SetError("device not back yet");
    return nullptr;
  }
  return real<SDL_Renderer* (*)(SDL_Window*, int, Uint32)>("SDL_CreateRenderer")(window, index,
                                                                                 flags);
}

SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
  SDL_Texture* texture = real<SDL_Texture* (*)(SDL_Renderer*, Uint32, int, int, int)>(
      "SDL_CreateTexture")(renderer, format, access, w, h);
  for (SDL_Texture*& t : made)
    if (t == nullptr) {
      t = texture;
      break;
    }
  return texture;
}

void SDL_DestroyTexture(SDL_Texture* texture) {
  forget(texture);
  real<void (*)(SDL_Texture*)>("SDL_DestroyTexture")(texture);
}

void SDL_DestroyRenderer(SDL_Renderer* renderer) {
  if (renderer == lost_renderer) lost_renderer = nullptr;
  real<void (*)(SDL_Renderer*)>("SDL_DestroyRenderer")(renderer);
}

int SDL_LockTexture(SDL_Texture* texture, const SDL_Rect* rect, void** pixels, int* pitch) {
  if (is_lost(texture)) return SDL_SetError("texture lost");
  return real<int (*)(SDL_Texture*, const SDL_Rect*, void**, int*)>("SDL_LockTexture")(
      texture, rect, pixels, pitch);
}

int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* source,
                   const SDL_Rect* target) {
  if (renderer == lost_renderer || is_lost(texture)) return SDL_SetError("texture lost");
  int result = real<int (*)(SDL_Renderer*, SDL_Texture*, const SDL_Rect*, const SDL_Rect*)>(
      "SDL_RenderCopy")(renderer, texture, source, target);
  if (result == 0) copied = true;
  return result;
}

SDL_bool SDL_RenderTargetSupported(SDL_Renderer* renderer) {
  if (std::getenv("QVX_NO_RENDER_TARGETS") != nullptr) return SDL_FALSE;
  return real<SDL_bool (*)(SDL_Renderer*)>("SDL_RenderTargetSupported")(renderer);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
  read_settings();
  if (renderer == lost_renderer) return;  // a lost device shows nothing
  real<void (*)(SDL_Renderer*)>("SDL_RenderPresent")(renderer);
  ++presents;
  if (reset_done && copied) ++shown_after;
  copied = false;
  if (!reset_done && reset_at > 0 && presents == reset_at) lose_resources(renderer);
}

}  // extern "C"
