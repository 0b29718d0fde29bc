// The X server's connection: SDL leaves a broken one, and a request the
// server refuses outside SDL's own guarded calls (a window the server has
// destroyed under the program, as an Xwayland whose compositor went away
// does), to Xlib, whose default handlers exit from inside whatever call
// noticed it, with the sound still running. Ours are set through the same
// libX11 that SDL uses; SDL's guarded calls put them back after them.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

#include "display/window_system.h"

namespace {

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
  XGetErrorText(display, error->error_code, name, sizeof name);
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

void x11_watch_connection(void (*lost)(const char* what)) {
  on_lost = lost;
  XSetIOErrorHandler(io_error);
  XSetErrorHandler(protocol_error);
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
