/*
 * Finds the mount point above a directory by comparing device numbers up the path, and changes the
 * process's current directory.
 */
#include "system/current_directory.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "storage/error.h"

namespace songbin {

namespace {

// The parent of an absolute path without a trailing slash ("/a/b" -> "/a", "/a" -> "/").
std::string Parent(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == 0 || slash == std::string::npos ? "/" : path.substr(0, slash);
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

std::string MountPointOf(const std::string& directory) {
  if (directory.empty() || directory.front() != '/') return "/";
  std::string path = WithoutTrailingSlashes(directory);
  struct stat here {};
  while (stat(path.c_str(), &here) != 0) {
    // The parent of "/" is "/" again, so without this test a failing stat on the root would loop
    // for ever.
    if (path == "/") return "/";
    path = Parent(path);
  }
  // With a drive mounted at /mnt/usb, "/mnt/usb/a" climbs to "/mnt/usb" and stops there, as /mnt
  // is on another device.
  while (path != "/") {
    const std::string parent = Parent(path);
    struct stat up {};
    if (stat(parent.c_str(), &up) != 0 || up.st_dev != here.st_dev) break;
    path = parent;
  }
  return path;
}

void ChangeWorkingDirectory(const std::string& directory) {
  if (chdir(directory.c_str()) != 0)
    throw SystemError(ErrorCodeFromErrno(errno), "making " + directory + " the current directory");
}

}  // namespace songbin
