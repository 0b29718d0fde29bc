// The full-screen presenter: the display taken over at 640 x 480 where the
// screen offers such a mode, otherwise the picture scaled up on the desktop's
// own mode, 4:3 kept, black around it. With a graphics card the frame goes
// into a streaming texture that the card scales, each frame on the vertical
// blank where the display runs at 60 Hz; with none (a virtual X server, a
// remote desktop) the card's software stand-in would cost a large share of a
// core, so the frame is scaled by our own copy straight into the window's
// surface instead.
#include <initializer_list>

#include "display/presenter.h"
#include "display/sdl_shared.h"

namespace {

SDL_Window* window = nullptr;
// With a graphics card:
SDL_Renderer* renderer = nullptr;
SDL_Texture* texture = nullptr;  // streaming, in the window's own pixel format
bool vsync_on = false;           // the renderer's present waits for the blank
// Without one: the converted frame, in the window's own pixel format.
SDL_Surface* picture = nullptr;
RowConverter converter = nullptr;
Uint32 pixel_format = SDL_PIXELFORMAT_UNKNOWN;
int32_t frame_width = 0;   // pixels
int32_t frame_height = 0;  // pixels

// Active while the window has the keyboard focus and is not minimised.
bool has_focus = false;
bool minimised = false;

bool shown_once = false;  // the texture holds a converted frame

// Set by the renderer's reset events; mended on the next shown frame.
bool textures_lost = false;
bool device_lost = false;

// A 640 x 480 display mode with the given storage size in bits, if the
// display lists one.
bool find_display_mode(int bits, SDL_DisplayMode* found) {
  int count = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < count; ++i) {
    SDL_DisplayMode mode;
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    if (mode.w == frame_width && mode.h == frame_height &&
        static_cast<int>(SDL_BYTESPERPIXEL(mode.format)) * 8 == bits) {
      *found = mode;
      return true;
    }
  }
  return false;
}

// The first 640 x 480 mode of 32, 24 or 16 bits that the display lists.
bool find_frame_mode(SDL_DisplayMode* found) {
  for (int bits : {32, 24, 16})
    if (find_display_mode(bits, found)) return true;
  return false;
}

// Full screen at the 640 x 480 mode when there is one, else on the
// desktop's mode.
bool go_full_screen(const SDL_DisplayMode* mode) {
  if (mode != nullptr && SDL_SetWindowDisplayMode(window, mode) == 0 &&
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN) == 0)
    return true;
  return SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

bool make_texture() {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  shown_once = false;
  texture = SDL_CreateTexture(renderer, pixel_format, SDL_TEXTUREACCESS_STREAMING, frame_width,
                              frame_height);
  textures_lost = false;
  return texture != nullptr;
}

bool make_renderer() {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  texture = nullptr;
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  // Vsync is switched on and off by the pace (display/pacing.h).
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

// The software path: the window's own surface, in the visual's own format on
// X11 (shared memory where the server offers it), no renderer at all.
bool use_window_surface() {
  if (texture != nullptr) SDL_DestroyTexture(texture);
  texture = nullptr;
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  renderer = nullptr;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && SDL_strcmp(driver, "x11") == 0)
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_GetWindowSurface(window) != nullptr;
}

// Where the picture goes: the whole output when the mode switch gave
// 640 x 480, otherwise as large as fits with 4:3 kept, centred. The window's
// size is read back every frame, since a display may ignore the switch.
SDL_Rect picture_place(int output_width, int output_height) {
  SDL_Rect place{0, 0, output_width, output_height};
  if (static_cast<int64_t>(output_width) * frame_height <=
      static_cast<int64_t>(output_height) * frame_width)
    place.h = static_cast<int>(static_cast<int64_t>(output_width) * frame_height / frame_width);
  else
    place.w = static_cast<int>(static_cast<int64_t>(output_height) * frame_width / frame_height);
  place.x = (output_width - place.w) / 2;
  place.y = (output_height - place.h) / 2;
  return place;
}

// Puts the picture on the screen, scaled where the screen is larger.
void show_picture() {
  if (picture != nullptr) {
    show_on_window(window, picture, picture_place, nullptr);
    return;
  }
  int output_width = 0, output_height = 0;
  SDL_GetRendererOutputSize(renderer, &output_width, &output_height);
  SDL_Rect place = picture_place(output_width, output_height);
  if (place.w != output_width || place.h != output_height) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
  }
  SDL_RenderCopy(renderer, texture, nullptr, &place);
  SDL_RenderPresent(renderer);
}

void window_proc(const SDL_Event& event) {
  if (take_key_or_close(event)) return;
  switch (event.type) {
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          has_focus = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          has_focus = false;
          break;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          minimised = true;
          break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN:
          minimised = false;
          break;
        case SDL_WINDOWEVENT_EXPOSED:
          // Uncovered while no frames are shown: the last picture again.
          if (shown_once &&
              (picture != nullptr || (texture != nullptr && !textures_lost && !device_lost)))
            show_picture();
          break;
        default:
          break;
      }
      break;
    case SDL_RENDER_TARGETS_RESET:
      textures_lost = true;
      break;
    case SDL_RENDER_DEVICE_RESET:
      device_lost = true;
      break;
    default:
      break;
  }
}

}  // namespace

int32_t display_open(const char* title, int32_t width, int32_t height) {
  frame_width = width;
  frame_height = height;
  if (!sdl_video_start(title)) return display_failure();
  // Made at the size it will have, at the display's corner: with no window
  // manager to place it, a window keeps its position and size through the
  // switch to full screen.
  SDL_Rect bounds{0, 0, width, height};
  SDL_GetDisplayBounds(0, &bounds);
  SDL_DisplayMode mode;
  const bool frame_mode = find_frame_mode(&mode);
  window = SDL_CreateWindow(title, bounds.x, bounds.y, frame_mode ? width : bounds.w,
                            frame_mode ? height : bounds.h, SDL_WINDOW_HIDDEN);
  if (window == nullptr) return display_failure();
  set_window_icon(window);
  if (!go_full_screen(frame_mode ? &mode : nullptr)) return display_failure();
  SDL_ShowWindow(window);
  SDL_ShowCursor(SDL_DISABLE);
  // Scaled pictures keep their pixels square and sharp.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
  const bool card = make_renderer() && renderer_has_card();
  if (!card && !use_window_surface()) return display_failure();
  // The renderer may give the window another visual: read the format after it.
  converter = converter_for_window(window, &pixel_format);
  if (converter == nullptr) return display_failure();
  if (!card) {
    picture = SDL_CreateRGBSurfaceWithFormat(0, width, height, SDL_BITSPERPIXEL(pixel_format),
                                             pixel_format);
    if (picture == nullptr) return display_failure();
    pace_begin(window, false);
    return 1;
  }
  if (!make_texture()) return display_failure();
  pace_begin(window, SDL_RenderSetVSync(renderer, 0) == 0);
  return 1;
}

namespace {

// Shows the converted frame; with vsync on the vertical blank.
void present_frame(bool vsync) {
  if (renderer != nullptr && vsync != vsync_on) {
    SDL_RenderSetVSync(renderer, vsync ? 1 : 0);
    vsync_on = vsync;
  }
  show_picture();
}

// Converts the frame into the picture, or into the texture; false when it
// could not be locked.
bool convert_into_picture(const uint32_t* frame) {
  if (picture != nullptr) {
    if (SDL_LockSurface(picture) != 0) return false;
    convert_frame(converter, frame, frame_width, frame_height,
                  static_cast<uint8_t*>(picture->pixels), picture->pitch);
    SDL_UnlockSurface(picture);
    return true;
  }
  // A renderer that could not be made again is asked for again on the next frame.
  if ((device_lost || renderer == nullptr) && !make_renderer()) return false;
  if ((textures_lost || texture == nullptr) && !make_texture()) return false;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
  convert_frame(converter, frame, frame_width, frame_height, static_cast<uint8_t*>(pixels), pitch);
  SDL_UnlockTexture(texture);
  return true;
}

}  // namespace

int32_t display_present(const uint32_t* frame) {
  pump_events(window_proc);
  if (!has_focus || minimised) {
    SDL_Delay(1);
    return 1;
  }
  if (!convert_into_picture(frame)) return drop_frame();
  present_paced(present_frame);
  shown_once = true;
  return 1;
}

void display_close() {
  if (picture != nullptr) SDL_FreeSurface(picture);
  picture = nullptr;
  if (texture != nullptr) SDL_DestroyTexture(texture);
  texture = nullptr;
  if (renderer != nullptr) SDL_DestroyRenderer(renderer);
  renderer = nullptr;
  if (window != nullptr) SDL_DestroyWindow(window);
  window = nullptr;
  sdl_video_stop();
}

void display_report(const char* message) { show_message(message); }
