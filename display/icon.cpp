// The icon: the show's "IV" over a night-sky gradient, with the grey snake
// of squares along the bottom.
#include "display/icon.h"

const uint32_t icon_palette[16] = {
    0x00000000,  // 0 transparent
    0xFF101018,  // 1 outline
    0xFF1A2050,  // 2 night blue
    0xFF2D4CA0,  // 3 blue
    0xFF5A86E0,  // 4 light blue
    0xFF8FD0F0,  // 5 pale cyan
    0xFFFFFFFF,  // 6 white
    0xFFFFD040,  // 7 yellow
    0xFFF08020,  // 8 orange
    0xFFC02030,  // 9 red
    0xFF505058,  // a dark grey
    0xFF9090A0,  // b grey
    0xFFC8C8D0,  // c light grey
    0xFF40B050,  // d green
    0xFF8040C0,  // e purple
    0xFFE060C0,  // f magenta
};

const char* const icon_rows[icon_size] = {
    "00011111111111111111111111111000",
    "00122222222222222222222222222100",
    "01222222222222222222222222222210",
    "12222222222222222222222222622221",
    "12225222222222222222222222222221",
    "12222277777727777222227777822221",
    "12222227777827777222277778222221",
    "12222227777827777222277778222221",
    "12222227777827777222277778222221",
    "12222227777822777722777782222221",
    "12222227777822777722777782222221",
    "1eeeeee77778ee7777ee77778eeeeee1",
    "1eeeeee77778eee777777778eeeeeee1",
    "1eeeeee77778eee777777778eeeeeee1",
    "1eeeeee77778eee777777778eee5eee1",
    "1eeeeee77778eeee7777778eeeeeeee1",
    "1eeeeee77778eeee7777778eeeeeeee1",
    "1eeeeee77778eeee7777778eeeeeeee1",
    "1eeeeee77778eeeee77778eeeeeeeee1",
    "1eeeeee77778eeeee77778eeeeeeeee1",
    "1eeeeee77778eeeee77778eeeeeeeee1",
    "1eeeeee77778eeeee77778eeeeeeeee1",
    "13333377777733333333333333333331",
    "13333388888883333333333333333331",
    "13333333333333333333333333333331",
    "13333333333333333333333333333331",
    "133cb3333cb3333cb3333cb3333cb331",
    "133bb3cb3bb3cb3bb3cb3bb3cb3bb331",
    "133333bb3333bb3333bb3333bb333331",
    "01333333333333333333333333333310",
    "00133333333333333333333333333100",
    "00011111111111111111111111111000",
};
