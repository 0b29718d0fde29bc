// Replacing a file on POSIX systems: mkstemp beside the file, its mode (and,
// where allowed, its owner) copied, rename(2) over it.
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "capture/replace_file.h"

namespace {

// Links followed at most, as the kernel does before it says ELOOP.
constexpr int most_links = 40;

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

}  // namespace

std::string replace_target(const std::string& path) {
  std::string target = path;
  for (int followed = 0;; ++followed) {
    struct stat info {};
    if (lstat(target.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return target;
    if (followed == most_links) {
      errno = ELOOP;
      return "";
    }
    char link[PATH_MAX];
    ssize_t n = readlink(target.c_str(), link, sizeof link - 1);
    if (n < 0) return "";
    link[n] = '\0';
    // A relative link is read from the folder that holds it.
    target = link[0] == '/' ? std::string(link) : folder_of(target) + link;
  }
}

std::string replace_refusal(const std::string& target) {
  struct stat info {};
  if (stat(target.c_str(), &info) != 0 || S_ISREG(info.st_mode)) return "";
  return S_ISDIR(info.st_mode) ? "is a folder" : "is not a plain file";
}

bool replace_begin(const std::string& target, std::string& temp, unsigned new_file_mode) {
  temp = folder_of(target) + "." + target.substr(folder_of(target).size()) + ".XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0) return false;
  // mkstemp makes the file private: it gets the replaced file's owner (where
  // this user may give it) and permissions, else a new file's.
  struct stat info {};
  if (stat(target.c_str(), &info) == 0) {
    if (fchown(fd, info.st_uid, info.st_gid) != 0) {
      // Another owner is for root alone; the file stays this user's.
    }
    fchmod(fd, info.st_mode & 07777);
  } else {
    fchmod(fd, new_file_mode);
  }
  close(fd);
  return true;
}

bool replace_commit(const std::string& temp, const std::string& target) {
  return std::rename(temp.c_str(), target.c_str()) == 0;
}

std::string replace_canonical(const std::string& path) {
  std::string target = replace_target(path);
  std::string folder = folder_of(target);
  std::string base = target.substr(folder.size());
  char resolved[PATH_MAX];
  if (realpath(folder.empty() ? "." : folder.c_str(), resolved) == nullptr) return target;
  return std::string(resolved) + "/" + base;
}
