// A small Windows program for the tests under Wine: it finds the intro's
// window by its title and reads or sends what only Windows knows.
//   wine-window-tool client TITLE        prints the client area "X Y W H" on the screen,
//                                        then the whole window's "X Y W H"
//   wine-window-tool syscommand TITLE ID posts WM_SYSCOMMAND with that id
//   wine-window-tool close TITLE         posts WM_CLOSE, as the close button does
//   wine-window-tool menu TITLE          status 0 while a pop-up menu is open, 3 when none is
//   wine-window-tool dpi TITLE           prints the window's DPI and its DPI awareness
//                                        (0 unaware, 1 system, 2 per monitor)
// Status 1 when there is no such window, 2 on a bad command line.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: wine-window-tool client|syscommand|close|menu|dpi TITLE [ID]\n", stderr);
    return 2;
  }
  const char* action = argv[1];
  HWND window = FindWindowA(nullptr, argv[2]);
  if (window == nullptr) {
    std::fprintf(stderr, "no window named \"%s\"\n", argv[2]);
    return 1;
  }
  if (std::strcmp(action, "client") == 0) {
    RECT r{}, outer{};
    POINT origin{0, 0};
    GetClientRect(window, &r);
    ClientToScreen(window, &origin);
    GetWindowRect(window, &outer);
    std::printf("%ld %ld %ld %ld %ld %ld %ld %ld\n", origin.x, origin.y, r.right - r.left,
                r.bottom - r.top, outer.left, outer.top, outer.right - outer.left,
                outer.bottom - outer.top);
    return 0;
  }
  if (std::strcmp(action, "syscommand") == 0 && argc == 4) {
    PostMessageA(window, WM_SYSCOMMAND, static_cast<WPARAM>(std::strtoul(argv[3], nullptr, 0)), 0);
    return 0;
  }
  if (std::strcmp(action, "menu") == 0) {
    // An open menu is a visible top-level window of the menus' own class.
    HWND menu = FindWindowA("#32768", nullptr);
    return menu != nullptr && IsWindowVisible(menu) ? 0 : 3;
  }
  if (std::strcmp(action, "dpi") == 0) {
    const DPI_AWARENESS awareness =
        GetAwarenessFromDpiAwarenessContext(GetWindowDpiAwarenessContext(window));
    std::printf("%u %d\n", GetDpiForWindow(window), static_cast<int>(awareness));
    return 0;
  }
  if (std::strcmp(action, "close") == 0) {
    PostMessageA(window, WM_CLOSE, 0, 0);
    return 0;
  }
  std::fputs("usage: wine-window-tool client|syscommand|close|menu|dpi TITLE [ID]\n", stderr);
  return 2;
}
