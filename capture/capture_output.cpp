#include "capture/capture_output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "capture/capture_progress.h"
#include "capture/replace_file.h"

namespace {

// A file under its temporary name. The signal handler reads this table, so
// an entry is filled before it is marked used.
struct Pending {
  char temp[4096];
  char target[4096];  // the file it replaces: the name, or where its links lead
  char path[4096];    // the name as given
  volatile sig_atomic_t used;
};

constexpr int most_pending = 4;  // the video, the sound and one PNG frame at a time
Pending pending[most_pending];
unsigned file_mode = 0644;  // what a new file gets under the process's umask

Pending* find(const std::string& path) {
  for (Pending& p : pending)
    if (p.used && path == p.path) return &p;
  return nullptr;
}

void on_stop_signal(int signal_number) {
  for (Pending& p : pending)
    if (p.used) unlink(p.temp);
  progress_stopped();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

std::string output_refusal(const std::string& path) {
  std::string target = replace_target(path);
  if (target.empty()) return std::strerror(errno);
  std::string refusal = replace_refusal(target);
  return refusal.empty() ? "" : target == path ? "it " + refusal : target + " " + refusal;
}

bool output_same_file(const std::string& a, const std::string& b) {
  return replace_canonical(a) == replace_canonical(b);
}

std::string output_begin(const std::string& path) {
  Pending* slot = nullptr;
  for (Pending& p : pending)
    if (!p.used) slot = &p;
  std::string target = replace_target(path);
  if (target.empty()) return "";
  if (!replace_refusal(target).empty()) {
    errno = EISDIR;
    return "";
  }
  std::string temp;
  if (slot == nullptr || target.size() + 9 >= sizeof slot->temp ||
      path.size() >= sizeof slot->path) {
    errno = ENAMETOOLONG;
    return "";
  }
  if (!replace_begin(target, temp, file_mode)) return "";
  std::strcpy(slot->temp, temp.c_str());
  std::strcpy(slot->target, target.c_str());
  std::strcpy(slot->path, path.c_str());
  slot->used = 1;
  return temp;
}

bool output_commit(const std::string& path) {
  Pending* p = find(path);
  if (p == nullptr) {
    errno = ENOENT;
    return false;
  }
  bool renamed = replace_commit(p->temp, p->target);
  int saved = errno;
  if (!renamed) unlink(p->temp);
  p->used = 0;
  errno = saved;
  return renamed;
}

void output_discard_all() {
  for (Pending& p : pending) {
    if (p.used) unlink(p.temp);
    p.used = 0;
  }
}

// The signal handler runs on the show's own thread and does the clean-up there.
void output_stop_point() {}

void output_install_cleanup() {
  mode_t mask = umask(0);
  umask(mask);
  file_mode = 0666 & ~mask;
  std::atexit(output_discard_all);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal_number, on_stop_signal);
}

bool output_make_folder(const std::string& dir, std::string& error) {
  struct stat info {};
  for (size_t end = dir.find('/', 1);; end = dir.find('/', end + 1)) {
    std::string part = dir.substr(0, end);
    if (stat(part.c_str(), &info) != 0) {
      if (mkdir(part.c_str(), 0777) != 0 && errno != EEXIST) {
        error = "cannot make the folder " + part + ": " + std::strerror(errno);
        return false;
      }
    } else if (!S_ISDIR(info.st_mode)) {
      error = part + " is not a folder";
      return false;
    }
    if (end == std::string::npos) break;
  }
  if (access(dir.c_str(), W_OK | X_OK) != 0) {
    error = "cannot write in " + dir + ": " + std::strerror(errno);
    return false;
  }
  return true;
}
