#pragma once
// The browser's sound, beside the audio layer: the presenter feeds the page's
// output once a frame, or in a test run keeps each frame's 735 sample frames.

// Tops the page's sound output up to its look-ahead.
void web_audio_feed();
// A test run: renders one shown frame's sound (1/60 s) for the test to read.
void web_audio_capture_frame();
