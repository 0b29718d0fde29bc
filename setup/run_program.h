#pragma once
// Starting the show's programs from the setup program, the platform's way.
#include <string>

// Runs the program with one argument (none when empty), waits for it and
// returns its status; -1, with one line on standard error, when it could not
// be started. Where `output` is given it receives what the program wrote on
// its standard output.
int run_and_wait(const std::string& program, const std::string& argument,
                 std::string* output = nullptr);

// The program in this process's place (POSIX: exec), or on Windows started
// and waited for; either way its status becomes this process's. Returns
// only when it could not be started: -1, with one line on standard error.
int run_instead(const std::string& program);
