#pragma once
// The texture rotated and zoomed across the screen, seen through the
// background's key pixels (green byte 0xBE).
#include <cstdint>

extern uint32_t
    roto_origin_u;  // texture row of screen pixel (127, 128), 8.8 fixed point, wraps at 2^32
extern uint32_t roto_origin_v;   // texture column of that pixel, 8.8 fixed point, wraps at 2^32
extern uint32_t roto_zoom;       // screen pixel length in 1/256 texel, bounces between 149 and 351
extern int32_t roto_zoom_step;   // -1 or +1, negated beyond 150..350
extern uint8_t roto_angle;       // 256 steps a turn, wraps
extern int32_t roto_angle_step;  // steps a frame step: 1

// Takes the Texture as it now stands for the rotozoom to draw: with at most
// 256 colours it reads a byte a texel (the same pixels). Called once the
// Texture is decoded, and again whenever it is written.
void index_texture();

// Start values: origin (0x8000, 0), zoom 275 falling, angle 0 turning by 1.
void init_rotozoom_state();

// Draws rows 0-179 at key pixels and rows 420-479 everywhere; advances snake_angle.
void rotozoom_draw(uint32_t origin_u, uint32_t origin_v, uint32_t zoom, uint32_t angle);
// Draws with the current state, then turns and zooms.
void rotozoom_step();
// The same as rotozoom_step wherever a composite that follows leaves the
// Frame's pixel: the lower band too is drawn only at key pixels. For the
// frame step, where nothing reads the Frame between the two but the boxes,
// drawn the same way.
void rotozoom_step_into_holes();
// Copies every non-key Background pixel over the Frame; resets the origin to (640, 480).
void composite_background();
// The same where it changes anything: only over what has been drawn since the
// Background was last laid (assets/frame_area.h).
void composite_background_where_drawn();
