// The X server's connection: SDL leaves a broken one, and a request the
// server refuses outside SDL's own guarded calls (a window the server has
// destroyed under the program, as an Xwayland whose compositor went away
// does), to Xlib, whose default handlers exit from inside whatever call
// noticed it, with the sound still running. Ours are set through the same
// libX11 that SDL uses; SDL's guarded calls put them back after them.
// The program does not link libX11 (the portable one names no library
// beside glibc's): it takes the library SDL has loaded, and where SDL has
// not, X11 is not in use and there is nothing to watch.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <cstdio>
#include <cstring>

#include "display/window_system.h"

namespace {

// The calls made here, found in the loaded libX11.
struct Xlib {
  decltype(&XSetIOErrorHandler) set_io_error_handler;
  decltype(&XSetErrorHandler) set_error_handler;
  decltype(&XGetErrorText) get_error_text;
  decltype(&XOpenDisplay) open_display;
  decltype(&XCloseDisplay) close_display;
  decltype(&XInternAtom) intern_atom;
  decltype(&XGetWindowProperty) get_window_property;
  decltype(&XFree) free;
  decltype(&XSync) sync;
};

Xlib x;

template <typename Function>
bool find(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  return *function != nullptr;
}

// Fills x from the libX11 already in the process; false when there is none.
bool load_xlib() {
  void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
  Xlib found{};
  if (library == nullptr || !find(library, "XSetIOErrorHandler", &found.set_io_error_handler) ||
      !find(library, "XSetErrorHandler", &found.set_error_handler) ||
      !find(library, "XGetErrorText", &found.get_error_text) ||
      !find(library, "XOpenDisplay", &found.open_display) ||
      !find(library, "XCloseDisplay", &found.close_display) ||
      !find(library, "XInternAtom", &found.intern_atom) ||
      !find(library, "XGetWindowProperty", &found.get_window_property) ||
      !find(library, "XFree", &found.free) || !find(library, "XSync", &found.sync))
    return false;
  x = found;
  return true;
}

void (*on_lost)(const char* what) = nullptr;

int io_error(Display* display) {
  char what[256];
  std::snprintf(what, sizeof what, "the connection to the X server %s broke",
                DisplayString(display));
  on_lost(what);
  return 0;  // not reached: on_lost ends the process
}

int protocol_error(Display* display, XErrorEvent* error) {
  char name[128];
  x.get_error_text(display, error->error_code, name, sizeof name);
  char what[256];
  std::snprintf(what, sizeof what, "the X server %s refused request %d.%d (%s)",
                DisplayString(display), error->request_code, error->minor_code, name);
  on_lost(what);
  return 0;  // not reached
}

int ignore_error(Display*, XErrorEvent*) { return 0; }

// The text of `property` on `window` (any 8-bit string type), into name.
bool read_text(Display* display, Window window, Atom property, char* name, size_t size) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (x.get_window_property(display, window, property, 0, 64, False, AnyPropertyType, &type,
                            &format, &count, &after, &data) != Success ||
      data == nullptr)
    return false;
  const bool found = format == 8 && count > 0;
  if (found) {
    const size_t length = count < size - 1 ? count : size - 1;
    std::memcpy(name, data, length);
    name[length] = '\0';
  }
  x.free(data);
  return found;
}

// The window that the window manager names as its own on `window`, or None.
Window check_window(Display* display, Window window, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window found = None;
  if (x.get_window_property(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                            &after, &data) == Success &&
      data != nullptr) {
    if (format == 32 && count == 1) found = *reinterpret_cast<Window*>(data);
    x.free(data);
  }
  return found;
}

}  // namespace

void x11_watch_connection(void (*lost)(const char* what)) {
  if (!load_xlib()) return;
  on_lost = lost;
  x.set_io_error_handler(io_error);
  x.set_error_handler(protocol_error);
}

bool x11_window_manager_name(char* name, size_t size) {
  if (size == 0 || !load_xlib()) return false;
  // A connection of its own: SDL's is reachable only through a window, and
  // the name is read before one exists.
  Display* display = x.open_display(nullptr);
  if (display == nullptr) return false;
  // A window manager's check window may be gone: its errors are no fault here.
  XErrorHandler previous = x.set_error_handler(ignore_error);
  const Atom check = x.intern_atom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Window wm = check_window(display, DefaultRootWindow(display), check);
  bool found = false;
  // The window names itself as well, or it is a stale one left behind.
  if (wm != None && check_window(display, wm, check) == wm)
    found = read_text(display, wm, x.intern_atom(display, "_NET_WM_NAME", False), name, size) ||
            read_text(display, wm, XA_WM_NAME, name, size);
  x.sync(display, False);
  x.set_error_handler(previous);
  x.close_display(display);
  return found;
}
