#pragma once
// Replacing a file whole, as editors do: the new content is written into a
// temporary file in the folder of the file it replaces, which then takes the
// file's name in one step. A file reached through symbolic links is replaced
// where it lies, and the links stay; a replaced file keeps its permissions.
// Each platform has its own file for this (replace_file_posix.cpp here).
#include <string>

// The file that writing to `path` replaces: `path` itself, or the file its
// symbolic links lead to (which need not exist yet). Empty, with errno set,
// when the links go round in a loop.
std::string replace_target(const std::string& path);

// Why `target` cannot be replaced by a file: it is a folder or something
// other than a plain file. Empty when it is a plain file or not there.
std::string replace_refusal(const std::string& target);

// Makes the temporary file `temp` (a pattern ending in XXXXXX, filled in)
// with the permissions `target` has, or a new file's under the umask when
// there is none. False with errno set.
bool replace_begin(const std::string& target, std::string& temp, unsigned new_file_mode);

// Gives `temp` the name `target` in one step; false with errno set.
bool replace_commit(const std::string& temp, const std::string& target);

// The name `path` reaches, for comparing two names: its folder resolved to
// an absolute name without links where that folder exists.
std::string replace_canonical(const std::string& path);
