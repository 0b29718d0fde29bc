#pragma once
// The crew's checks run by the show's own program, on the display and in
// the mode the show would take (QVX_DISPLAY, QVX_SCALE, the settings file),
// through the same presenter. The test picture, until a key:

// Returns the process status: 0 after a key or a close, 1 when the data
// file or the display could not be opened.
int show_test_picture();
