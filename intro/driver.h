#pragma once
// The intro's start-up, timeline and ending. The timeline keeps no clock:
// every phase counts frames, one frame per display_present call.
#include <cstdint>

#include "intro/process_end.h"

extern const char intro_title[];

// The data file intro_main reads: "data.qvx" in the working directory. The
// capture program may point it elsewhere before intro_main runs.
extern const char* data_file_path;

// Frames of the title's fade-in and of its opening; the main loop's first
// frame is call fade_frames + opening_frames + 1 of display_present.
constexpr int32_t fade_frames = 256;
constexpr int32_t opening_frames = 60;

// Band state of the title picture's opening and the closing picture's close.
extern int32_t fade_level;    // 0, then 2, 4, ..., 512 over the fade-in
extern int32_t opening_low;   // 250, -4 per opening frame
extern int32_t opening_high;  // 230, +4 per opening frame
extern int32_t closing_low;   // -2, +2 per drawn exit frame
extern int32_t closing_high;  // 482, -2 per drawn exit frame

// read_data_pack, and on failure ends the program through fatal_exit with
// "Error reading data, get a fresh copy."
void load_data_pack(const char* file_name);

// The program's entry. Returns 1 when the audio library has another version
// or the display cannot be opened; otherwise it never returns.
int32_t intro_main();

// After the data file is read: the tables, every effect's start values, and
// the background and texture decoded.
void prepare_scene();

// The last start-up step, once the display and the sound output run: the
// text pages and the opening's bands at their start values.
void prepare_show();

// The title picture's 256 fade-in frames, the music started after them
// (within their last frames when it leads, music_lead_frames), and its 60
// opening frames over the scene.
void fade_in();
void opening();

// Draws one frame of the scene and advances its state.
void frame_step();
// frame_step, then the text pages.
void frame_step_with_text();
// The 200 closing frames and the 100 still frames of the volume fade.
void exit_sequence();

// Draws the bands of a 24-bit picture: the bottom `low` rows and the top
// 479 - high rows, bottom band first.
void draw_picture_bands(const uint8_t* picture, int32_t low, int32_t high);
