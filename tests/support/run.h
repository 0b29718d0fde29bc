#pragma once
// Running the real programs from the tests.
#include <string>
#include <vector>

struct RunResult {
  int status = -1;     // exit status, or 128 + signal
  std::string errors;  // what the program wrote on standard error
};

// Runs args[0] with its arguments in the folder dir and waits for it.
RunResult run_program(const std::vector<std::string>& args, const std::string& dir);

// A new empty folder under the temporary directory, removed with what it
// holds when the test program ends.
std::string make_temp_dir();

bool file_exists(const std::string& path);

// Runs a shell command and returns what it wrote on standard output; its
// exit status goes to `status`.
std::string command_output(const std::string& command, int& status);
