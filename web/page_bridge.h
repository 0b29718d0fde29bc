#pragma once
// The calls between the program and its page (web_library.js). The page
// owns the canvas, the keys, the start gesture, the pace and the sound
// output; the program hands it frames and samples.
#include <cstdint>

extern "C" {
// 1 when the page asked for a test run (its query names the run's options).
int32_t page_test_mode();
// The test run's options as an intro-capture command line, written into
// `out` (size bytes, zero-ended); 0 when there is no test run.
int32_t page_test_options(char* out, int32_t size);
// Shows the 640 x 480 RGBA picture on the canvas.
void page_show(const uint8_t* rgba);
// Waits for the start gesture (click, Enter or Space) with the picture shown.
void page_wait_start();
// Waits for the first animation frame at most half a frame before the
// deadline (milliseconds on the page's clock), so that the deadlines fall on
// the browser's paints; at once when the deadline has passed.
void page_wait_frame(double deadline);
// The page's clock in milliseconds.
double page_now();
// Escape key-downs queued since the last call.
int32_t page_take_escapes();
// Lets the browser breathe during a test run, which does not wait for frames.
void page_yield();
// A test run's frame n (RGBA), read back from the canvas for the test.
void page_keep_frame(int32_t n);
// A test run's sound: `frames` interleaved 16-bit stereo sample frames.
void page_keep_samples(const int16_t* samples, int32_t frames);
// Sample frames the sound output can take now.
int32_t page_audio_room();
// Hands interleaved 16-bit stereo sample frames to the sound output.
void page_audio_push(const int16_t* samples, int32_t frames);
// Whether the page has a sound output (Web Audio with an AudioWorklet).
int32_t page_audio_available();
// Shows a fatal message on the page.
void page_report(const char* message);
// The show is over: the closing picture stays, with a button to watch again.
void page_ended();
}
