// Watches two pixels of the X screen for the sync check's flash: waits until
// the pixel at (X, Y) turns white, at most SECONDS, reading it every
// millisecond or two (a flash lasts three frames, 50 ms), while the pixel
// at (QX, QY) must stay as it was. Exit 0 when the flash came there and the
// quiet pixel never changed; 1 otherwise, saying which.
//   flash-watch X Y QX QY SECONDS
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

unsigned long pixel_at(Display* display, Window root, int x, int y) {
  XImage* image = XGetImage(display, root, x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return ~0ul;
  const unsigned long value = XGetPixel(image, 0, 0) & 0xFFFFFFul;
  XDestroyImage(image);
  return value;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6) {
    std::fprintf(stderr, "usage: flash-watch X Y QX QY SECONDS\n");
    return 2;
  }
  const int x = std::atoi(argv[1]), y = std::atoi(argv[2]);
  const int quiet_x = std::atoi(argv[3]), quiet_y = std::atoi(argv[4]);
  const double seconds = std::atof(argv[5]);
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "flash-watch: no X display\n");
    return 1;
  }
  const Window root = DefaultRootWindow(display);
  const unsigned long quiet = pixel_at(display, root, quiet_x, quiet_y);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int status = 1;
  while (status == 1 && std::chrono::steady_clock::now() < end) {
    const unsigned long now_quiet = pixel_at(display, root, quiet_x, quiet_y);
    if (now_quiet != quiet) {
      std::printf("the pixel at %d,%d changed from %06lx to %06lx\n", quiet_x, quiet_y, quiet,
                  now_quiet);
      status = 2;
    } else if (pixel_at(display, root, x, y) == 0xFFFFFFul) {
      std::printf("white at %d,%d\n", x, y);
      status = 0;
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  if (status == 1) std::printf("no flash at %d,%d within %.0f s\n", x, y, seconds);
  XCloseDisplay(display);
  return status == 0 ? 0 : 1;
}
