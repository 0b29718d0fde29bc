/*
 * Starts programs through execl: run_and_wait in a forked child, whose output it reads through a
 * pipe when asked, and run_instead in this very process.
 */
#include "setup/run_program.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

int cannot_start(const std::string& program) {
  // errno must still be that of the failed call, so nothing may come between the two.
  std::fprintf(stderr, "%s could not be started: %s\n", program.c_str(), std::strerror(errno));
  std::fflush(stderr);
  return -1;
}

}  // namespace

int run_and_wait(const std::string& program, const std::string& argument, std::string* output) {
  int pipe_ends[2] = {-1, -1};
  if (output != nullptr && pipe(pipe_ends) != 0) return cannot_start(program);
  const pid_t child = fork();
  if (child < 0) return cannot_start(program);
  if (child == 0) {
    if (output != nullptr) {
      dup2(pipe_ends[1], STDOUT_FILENO);
      close(pipe_ends[0]);
      close(pipe_ends[1]);
    }
    if (argument.empty()) execl(program.c_str(), program.c_str(), nullptr);
    else execl(program.c_str(), program.c_str(), argument.c_str(), nullptr);
    cannot_start(program);
    // _exit skips the exit handlers and stdio buffers copied from the parent, which exit would run
    // and flush a second time.
    _exit(127);
  }
  // The parent's own write end has to be closed before the loop, or read would never report the
  // end.
  if (output != nullptr) {
    // Read to its end, which comes when the program ends (or closes it).
    close(pipe_ends[1]);
    char buffer[512];
    for (;;) {
      const ssize_t got = read(pipe_ends[0], buffer, sizeof buffer);
      if (got > 0) output->append(buffer, static_cast<size_t>(got));
      else if (got == 0 || errno != EINTR) break;
    }
    close(pipe_ends[0]);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return cannot_start(program);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Ended by a signal: signal 9 gives 137.
  return 128 + WTERMSIG(status);
}

int run_instead(const std::string& program) {
  execl(program.c_str(), program.c_str(), nullptr);
  return cannot_start(program);
}
