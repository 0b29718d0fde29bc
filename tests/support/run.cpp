/*
 * Runs programs and shell commands for the tests and hands out temporary folders. run_program
 * sends the child's standard error to a file in a fresh folder and reads it only after the child
 * has ended, so a full pipe cannot block either process.
 */
#include "tests/support/run.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

RunResult run_program(const std::vector<std::string>& args, const std::string& dir) {
  std::string error_path = make_temp_dir() + "/stderr";
  pid_t pid = fork();
  if (pid == 0) {
    int error_fd = open(error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // The error file is opened before chdir, so a relative TMPDIR still works, while a relative
    // args[0] is looked up in dir. _exit skips the exit handlers and stream buffers copied from
    // the parent.
    if (error_fd < 0 || dup2(error_fd, 2) < 0 || chdir(dir.c_str()) != 0) _exit(127);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  RunResult result;
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) throw std::runtime_error("cannot run program");
  // A child killed by signal 9 gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  std::ifstream errors(error_path);
  std::stringstream text;
  text << errors.rdbuf();
  result.errors = text.str();
  return result;
}

namespace {

std::vector<std::string> made_dirs;
pid_t maker = 0;

// Only the process that made the folders removes them: a death test's child
// leaves through exit() too, while its parent still uses them.
void remove_made_dirs() {
  if (getpid() != maker) return;
  std::error_code ignored;
  for (const std::string& dir : made_dirs) std::filesystem::remove_all(dir, ignored);
}

}  // namespace

std::string make_temp_dir() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base != nullptr ? base : "/tmp") + "/qvx-test-XXXXXX";
  // mkdtemp replaces the six X's in place, so pattern then holds the real name.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a temp dir");
  if (maker == 0) {
    maker = getpid();
    std::atexit(remove_made_dirs);
  }
  made_dirs.push_back(pattern);
  return pattern;
}

bool file_exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

std::string command_output(const std::string& command, int& status) {
  std::FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string printed;
  char buffer[4096];
  size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) printed.append(buffer, got);
  // This is a wait status, not the bare exit code; a command that exits with 0 gives 0.
  status = pclose(pipe);
  return printed;
}
