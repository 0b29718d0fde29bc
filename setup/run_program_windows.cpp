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

int run_and_wait(const std::string& program, const std::string& argument, std::string* output) {
  // The command line: the program's path quoted (the folder may hold
  // spaces), then the argument, which is one of ours and needs no quotes.
  std::string command = "\"" + program + "\"";
  if (!argument.empty()) command += " " + argument;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // Its standard output into a pipe, which only the child's end is inherited
  // of; the other standard handles stay this program's.
  HANDLE read_end = nullptr, write_end = nullptr;
  if (output != nullptr) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    if (!CreatePipe(&read_end, &write_end, &inherit, 0)) return cannot_start(program);
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = write_end;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
  }
  PROCESS_INFORMATION process{};
  const BOOL started = CreateProcessA(program.c_str(), command.data(), nullptr, nullptr,
                                      output != nullptr, 0, nullptr, nullptr, &startup, &process);
  const DWORD error = GetLastError();
  if (write_end != nullptr) CloseHandle(write_end);
  if (!started) {
    if (read_end != nullptr) CloseHandle(read_end);
    SetLastError(error);
    return cannot_start(program);
  }
  if (read_end != nullptr) {
    // Read to its end, which comes when the program ends.
    char buffer[512];
    DWORD got = 0;
    while (ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got > 0)
      output->append(buffer, got);
    CloseHandle(read_end);
  }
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
