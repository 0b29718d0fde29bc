/*
 * Runs another program either as a child whose end is awaited or in this process's place, and
 * reports a failed system call on standard error.
 */
#include "setup/run_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

int cannot_start(const std::string& program) {
  std::fprintf(stderr, "%s could not be started: %s\n", program.c_str(), std::strerror(errno));
  std::fflush(stderr);
  return -1;
}

}  // namespace

int run_and_wait(const std::string& program, const std::string& argument) {
  const pid_t child = fork();
  if (child < 0) return cannot_start(program);
  if (child == 0) {
    if (argument.empty()) execl(program.c_str(), program.c_str(), nullptr);
    else execl(program.c_str(), program.c_str(), argument.c_str(), nullptr);
    cannot_start(program);
    // _exit skips the exit handlers and buffered output the child copied from its parent.
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return cannot_start(program);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Ended by a signal: SIGTERM, 15, gives 143.
  return 128 + WTERMSIG(status);
}

int run_instead(const std::string& program) {
  execl(program.c_str(), program.c_str(), nullptr);
  return cannot_start(program);
}
