// Windows' way of the capture's files (capture_output.h). The temporary file
// is made beside its target and moved over it with MoveFileEx, which replaces
// an existing file in one step (std::rename does not replace one here).
// Paths may use either slash and start with a drive letter or a \\server\share.
// Ctrl-C, Ctrl-Break and a closed console window run the console's handler on
// a thread of its own, while the show's thread may be making, writing or
// renaming a frame's file: a file made after the clean-up, or still open
// during it (an open file cannot be removed here), would be left. So the
// handler asks the show's thread to stop between frames, where it closes the
// open files, removes the temporary ones and ends the process; the handler
// does that itself only if the show's thread does not come by within a second.
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "capture/capture_output.h"
#include "capture/capture_progress.h"

namespace {

struct Pending {
  std::string temp;
  std::string path;
};

std::vector<Pending> pending;
// The console's handler and the show's thread both reach the table.
std::mutex pending_lock;

int errno_of_last_error() {
  switch (GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    default:
      return EIO;
  }
}

bool is_separator(char c) { return c == '/' || c == '\\'; }

void remove_pending() {
  for (const Pending& p : pending) DeleteFileA(p.temp.c_str());
  pending.clear();
}

std::atomic<bool> stop_asked{false};

void stop_now() {
  _fcloseall();
  pending_lock.lock();  // held to the end: nothing new is begun meanwhile
  remove_pending();
  progress_stopped();
  // Ends at once, as Ctrl-C would: no exit handlers run.
  TerminateProcess(GetCurrentProcess(), STATUS_CONTROL_C_EXIT);
}

BOOL WINAPI on_console_stop(DWORD) {
  stop_asked = true;
  for (int waited_ms = 0; waited_ms < 1000; waited_ms += 10) Sleep(10);
  stop_now();
  return TRUE;
}

// Where the path's first folder name starts: after "C:", "C:\", "\" or
// "\\server\share\".
size_t root_length(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return path.size() > 2 && is_separator(path[2]) ? 3 : 2;
  if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
    size_t n = 2;
    for (int names = 0; names < 2 && n < path.size(); ++names) {
      while (n < path.size() && !is_separator(path[n])) ++n;
      if (n < path.size()) ++n;
    }
    return n;
  }
  return !path.empty() && is_separator(path[0]) ? 1 : 0;
}

}  // namespace

std::string output_begin(const std::string& path) {
  size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos && path.size() >= 2 && path[1] == ':') slash = 1;
  std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  static unsigned counter = 0;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[8];
    unsigned mixed = GetCurrentProcessId() * 2654435761u + GetTickCount() + counter++ * 40503u;
    std::snprintf(suffix, sizeof suffix, "%06x", mixed & 0xFFFFFFu);
    std::string temp = folder + "." + base + "." + suffix;
    // Made and listed under the lock, so that a clean-up finds every file made.
    std::lock_guard<std::mutex> hold(pending_lock);
    int fd = _open(temp.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return "";
    }
    _close(fd);
    pending.push_back({temp, path});
    return temp;
  }
  errno = EEXIST;
  return "";
}

bool output_commit(const std::string& path) {
  std::lock_guard<std::mutex> hold(pending_lock);
  for (size_t i = 0; i < pending.size(); ++i) {
    if (pending[i].path != path) continue;
    const std::string temp = pending[i].temp;
    pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
    if (MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    int saved = errno_of_last_error();
    DeleteFileA(temp.c_str());
    errno = saved;
    return false;
  }
  errno = ENOENT;
  return false;
}

void output_discard_all() {
  // An open file cannot be removed: the sound's file is still open when a
  // failed run ends.
  _fcloseall();
  std::lock_guard<std::mutex> hold(pending_lock);
  remove_pending();
}

void output_install_cleanup() {
  std::atexit(output_discard_all);
  SetConsoleCtrlHandler(on_console_stop, TRUE);
}

void output_stop_point() {
  if (stop_asked) stop_now();
}

bool output_make_folder(const std::string& dir, std::string& error) {
  const size_t root = root_length(dir);
  for (size_t end = root; end <= dir.size(); ++end) {
    if (end < dir.size() && !is_separator(dir[end])) continue;
    if (end == root || is_separator(dir[end - 1])) continue;
    const std::string part = dir.substr(0, end);
    const DWORD attributes = GetFileAttributesA(part.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
      if (_mkdir(part.c_str()) != 0 && errno != EEXIST) {
        error = "cannot make the folder " + part + ": " + std::strerror(errno);
        return false;
      }
    } else if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      error = part + " is not a folder";
      return false;
    }
  }
  if (_access(dir.c_str(), 2) != 0) {
    error = "cannot write in " + dir + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

std::string output_refusal(const std::string& path) {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return "";
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? "it is a folder" : "";
}

bool output_same_file(const std::string& a, const std::string& b) {
  // Full names, compared without regard to case as the file system does.
  char full_a[MAX_PATH];
  char full_b[MAX_PATH];
  if (GetFullPathNameA(a.c_str(), MAX_PATH, full_a, nullptr) == 0 ||
      GetFullPathNameA(b.c_str(), MAX_PATH, full_b, nullptr) == 0)
    return a == b;
  return CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, full_a, -1, full_b, -1) == CSTR_EQUAL;
}
