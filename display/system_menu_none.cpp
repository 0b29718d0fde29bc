// X11 and the other systems SDL runs on: no system menu a program can extend.
#include "display/system_menu.h"

bool system_menu_attach(SDL_Window*, void (*)(int32_t)) { return false; }
