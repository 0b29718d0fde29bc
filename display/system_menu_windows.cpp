// Windows: the zoom items on the window's own system menu, which opens with
// Alt+Space, a click on the caption's icon, or (as the drawn menu does
// elsewhere) the right mouse button on the picture. The window's procedure
// is SDL's; ours goes in front of it for the system commands.
#include <SDL_syswm.h>
#include <windows.h>
#include <windowsx.h>

#include "display/system_menu.h"
#include "display/zoom_menu.h"

namespace {

WNDPROC sdl_procedure = nullptr;
void (*zoom_command)(int32_t id) = nullptr;

// Windows keeps the low four bits of a system command for itself.
constexpr WPARAM system_command_mask = 0xFFF0;
constexpr WPARAM zoom_commands = 0x400;  // 0x400 to 0x40F
// What Windows sends itself to open the system menu at a point on the screen.
constexpr UINT open_system_menu_message = 0x0313;

// The menu's own loop takes the key releases it sees, Alt's among them: SDL
// would go on taking Alt as held, and every Escape after it as the system's.
// The modifiers are read again once the menu has closed.
void read_modifiers_again() {
  const auto held = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
  int mod = SDL_GetModState() & (KMOD_NUM | KMOD_CAPS | KMOD_SCROLL);
  if (held(VK_LSHIFT)) mod |= KMOD_LSHIFT;
  if (held(VK_RSHIFT)) mod |= KMOD_RSHIFT;
  if (held(VK_LCONTROL)) mod |= KMOD_LCTRL;
  if (held(VK_RCONTROL)) mod |= KMOD_RCTRL;
  if (held(VK_LMENU)) mod |= KMOD_LALT;
  if (held(VK_RMENU)) mod |= KMOD_RALT;
  if (held(VK_LWIN)) mod |= KMOD_LGUI;
  if (held(VK_RWIN)) mod |= KMOD_RGUI;
  SDL_SetModState(static_cast<SDL_Keymod>(mod));
}

LRESULT CALLBACK menu_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_SYSCOMMAND && (w & system_command_mask) == zoom_commands) {
    zoom_command(static_cast<int32_t>(w));
    return 0;
  }
  // SDL keeps Alt+Space from Windows, so that no menu steals a game's keys;
  // here it opens the system menu as in any window.
  if (message == WM_SYSCOMMAND && (w & system_command_mask) == SC_KEYMENU && l == ' ')
    return DefWindowProcW(window, message, w, l);
  if (message == WM_RBUTTONUP) {
    const LRESULT result = CallWindowProcW(sdl_procedure, window, message, w, l);
    POINT point{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
    ClientToScreen(window, &point);
    DefWindowProcW(window, open_system_menu_message, 0, MAKELPARAM(point.x, point.y));
    return result;
  }
  if (message == WM_EXITMENULOOP) {
    const LRESULT result = CallWindowProcW(sdl_procedure, window, message, w, l);
    read_modifiers_again();
    return result;
  }
  return CallWindowProcW(sdl_procedure, window, message, w, l);
}

}  // namespace

bool system_menu_attach(SDL_Window* window, void (*command)(int32_t id)) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return false;
  HWND handle = info.info.win.window;
  HMENU menu = GetSystemMenu(handle, FALSE);
  if (menu == nullptr) return false;
  AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
  for (int32_t i = 0; i < zoom_menu_item_count; ++i)
    AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(zoom_menu_commands[i]), zoom_menu_texts[i]);
  zoom_command = command;
  sdl_procedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(menu_procedure)));
  return true;
}
