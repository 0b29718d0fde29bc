// The X server's connection: SDL leaves a broken one to Xlib, whose default
// handler exits from inside whatever call noticed it, with the sound still
// running. Ours is set through the same libX11 that SDL uses.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

#include "display/window_system.h"

namespace {

void (*on_lost)(const char* display_name) = nullptr;

int io_error(Display* display) {
  on_lost(DisplayString(display));
  return 0;  // not reached: on_lost ends the process
}

int ignore_error(Display*, XErrorEvent*) { return 0; }

// The text of `property` on `window` (any 8-bit string type), into name.
bool read_text(Display* display, Window window, Atom property, char* name, size_t size) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 64, False, AnyPropertyType, &type, &format,
                         &count, &after, &data) != Success ||
      data == nullptr)
    return false;
  const bool found = format == 8 && count > 0;
  if (found) {
    const size_t length = count < size - 1 ? count : size - 1;
    std::memcpy(name, data, length);
    name[length] = '\0';
  }
  XFree(data);
  return found;
}

// The window that the window manager names as its own on `window`, or None.
Window check_window(Display* display, Window window, Atom check) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  Window found = None;
  if (XGetWindowProperty(display, window, check, 0, 1, False, XA_WINDOW, &type, &format, &count,
                         &after, &data) == Success &&
      data != nullptr) {
    if (format == 32 && count == 1) found = *reinterpret_cast<Window*>(data);
    XFree(data);
  }
  return found;
}

}  // namespace

void x11_watch_connection(void (*lost)(const char* display_name)) {
  on_lost = lost;
  XSetIOErrorHandler(io_error);
}

bool x11_window_manager_name(char* name, size_t size) {
  if (size == 0) return false;
  // A connection of its own: SDL's is reachable only through a window, and
  // the name is read before one exists.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  // A window manager's check window may be gone: its errors are no fault here.
  XErrorHandler previous = XSetErrorHandler(ignore_error);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
  const Window wm = check_window(display, DefaultRootWindow(display), check);
  bool found = false;
  // The window names itself as well, or it is a stale one left behind.
  if (wm != None && check_window(display, wm, check) == wm)
    found = read_text(display, wm, XInternAtom(display, "_NET_WM_NAME", False), name, size) ||
            read_text(display, wm, XA_WM_NAME, name, size);
  XSync(display, False);
  XSetErrorHandler(previous);
  XCloseDisplay(display);
  return found;
}
