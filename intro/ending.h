#pragma once
// How a show ends when its presenter says so: the paths every presenter's
// window procedure shares (SDL's, the capture's, the page's).

// Escape: runs the exit sequence once (a further Escape while it runs is
// ignored), then closes the display and ends with status 0.
void end_on_escape();

// A close request (the window's, a stop signal, the display list printed):
// closes the display and ends with status 0 at once.
[[noreturn]] void end_on_close();

// For a program that shows no show (the test picture, the sync check):
// Escape closes and ends with status 0 at once, with no exit sequence to run.
void escape_ends_at_once();
