#pragma once
// The files a capture writes appear whole or not at all: each is written
// under a temporary name in its own folder (".NAME.XXXXXX") and renamed to
// its name when it is complete (replace_file.h: through links, keeping the
// replaced file's permissions). Whatever is still under a temporary name when
// the process ends, or is stopped by SIGINT, SIGTERM or SIGHUP, is removed.
#include <string>

// Why no file can be written under `path` ("it is a folder"); empty when
// one can, or when only the attempt can tell (a missing folder).
std::string output_refusal(const std::string& path);

// Whether two names reach the same file, through links and folders.
bool output_same_file(const std::string& a, const std::string& b);

// Makes the temporary file for `path` and returns its name; empty on failure,
// with errno set.
std::string output_begin(const std::string& path);

// Renames the temporary file begun for `path` to `path`; false on failure
// (the temporary file is then removed), with errno set.
bool output_commit(const std::string& path);

// Removes every temporary file not yet renamed.
void output_discard_all();

// Removes the temporary files at exit and on the stopping signals.
void output_install_cleanup();

// Between frames, where no file is half made: a stop asked for meanwhile
// ends the run here (on Windows, where the console's handler runs beside the
// show's thread).
void output_stop_point();

// Makes the folder and its parents where they are missing; false with a
// one-line reason when `dir` cannot be a folder to write in.
bool output_make_folder(const std::string& dir, std::string& error);
