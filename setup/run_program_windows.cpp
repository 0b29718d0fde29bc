#include "setup/run_program.h"

#include <windows.h>

#include <cstdio>

namespace {

int cannot_start(const std::string& program) {
  std::fprintf(stderr, "%s could not be started: error %lu\n", program.c_str(),
               static_cast<unsigned long>(GetLastError()));
  std::fflush(stderr);
  return -1;
}

}  // namespace

int run_and_wait(const std::string& program, const std::string& argument) {
  // The command line: the program's path quoted (the folder may hold
  // spaces), then the argument, which is one of ours and needs no quotes.
  std::string command = "\"" + program + "\"";
  if (!argument.empty()) command += " " + argument;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      nullptr, &startup, &process))
    return cannot_start(program);
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(process.hProcess, &status);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return static_cast<int>(status);
}

// Windows has no exec that keeps the process: the show is waited for and its
// status handed on.
int run_instead(const std::string& program) {
  const int status = run_and_wait(program, "");
  if (status < 0) return status;
  std::fflush(stdout);
  std::fflush(stderr);
  ExitProcess(static_cast<UINT>(status));
}
