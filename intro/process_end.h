#pragma once
// How the show ends the process, for every part that may have to: the
// data file, the music, the presenters.

// Reports the message (standard error, and a message box where a display is
// available), releases the music and ends the process with status 1.
[[noreturn]] void fatal_exit(const char* message);

// Stops the sound output and ends the process with the given status.
[[noreturn]] void end_process(int status);

// Stops the sound output and ends the process with the given status at
// once, without the exit handlers: for a display that is gone, which the
// libraries' clean-up would still try to reach.
[[noreturn]] void end_process_now(int status);
