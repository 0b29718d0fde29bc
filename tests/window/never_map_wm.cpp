// A window manager that takes every window and never maps it: it redirects
// the root window's structure requests, so that a client's map request
// comes here and goes no further. It says who it is the way window managers
// do (_NET_SUPPORTING_WM_CHECK, _NET_WM_NAME), and prints "ready" once it
// holds the redirect, then one line for every map request it swallows.
//   never-map-wm NAME
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

bool refused = false;

int on_error(Display*, XErrorEvent* error) {
  if (error->request_code == 2) refused = true;  // ChangeWindowAttributes: another manager
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: never-map-wm NAME\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "never-map-wm: no X display\n");
    return 1;
  }
  XSetErrorHandler(on_error);
  const Window root = DefaultRootWindow(display);
  XSelectInput(display, root, SubstructureRedirectMask | SubstructureNotifyMask);
  XSync(display, False);
  if (refused) {
    std::fprintf(stderr, "never-map-wm: another window manager runs\n");
    return 1;
  }
  const Window check = XCreateSimpleWindow(display, root, -10, -10, 1, 1, 0, 0, 0);
  const Atom check_atom = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Atom name_atom = XInternAtom(display, "_NET_WM_NAME", False);
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  for (Window on : {root, check})
    XChangeProperty(display, on, check_atom, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&check), 1);
  XChangeProperty(display, check, name_atom, utf8, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(argv[1]),
                  static_cast<int>(std::strlen(argv[1])));
  XSync(display, False);
  std::printf("ready\n");
  std::fflush(stdout);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == MapRequest) {
      std::printf("map request for 0x%lx, not granted\n", event.xmaprequest.window);
      std::fflush(stdout);
    } else if (event.type == ConfigureRequest) {
      // Sizes and places are granted; only the map never is.
      XWindowChanges changes{};
      const XConfigureRequestEvent& request = event.xconfigurerequest;
      changes.x = request.x;
      changes.y = request.y;
      changes.width = request.width;
      changes.height = request.height;
      changes.border_width = request.border_width;
      changes.sibling = request.above;
      changes.stack_mode = request.detail;
      XConfigureWindow(display, request.window, static_cast<unsigned>(request.value_mask),
                       &changes);
    }
  }
}
