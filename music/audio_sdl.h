#pragma once
// What the SDL presenters tell the SDL audio layer beyond the music control's
// calls.

// A frame is being shown: its 1/60 s of sound (735 sample frames) is
// rendered now, after the changes the show made to the music before it, as
// the capture renders it. Called by the presenter before it pumps the
// frame's events, as the capture does.
void audio_sdl_frame();

// Prints the sound outputs the program can play on, one a line, with the
// system's default marked "  (default)" where SDL can tell which it is (from
// SDL 2.24); the status for the process: 0, or 1 when audio cannot start.
int audio_list_outputs();
