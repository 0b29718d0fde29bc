#pragma once
// The crew's checks run by the show's own program, on the display and in
// the mode the show would take (QVX_DISPLAY, QVX_SCALE, the settings file),
// through the same presenter.
#include <cstdint>
#include <string>

// The test picture, until a key. Returns the process status: 0 after a key
// or a close, 1 when the data file or the display could not be opened.
int show_test_picture();

// The sync check, until a key other than Left and Right: once a second a
// white flash and a click on `output` (empty: the default; "none": no
// sound), the click `delay_ms` later than its flash. Left and Right change
// the delay by 10 ms within +-500; it is said as a settings line
// ("delay = N") on standard output at the start and at each change. Returns
// the process status, as show_test_picture.
int show_sync_check(const std::string& output, int32_t delay_ms);
