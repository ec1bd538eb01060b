#pragma once
// The process's current directory and the drive that holds a directory, on POSIX systems. A
// drive is a mounted file system, named by its mount point.
#include <string>

namespace songbin {

// The mount point of the file system that holds `directory`: its highest ancestor on the same
// device. A path that cannot be examined (one that does not exist) is taken at its nearest
// existing ancestor; "/" when there is none.
std::string MountPointOf(const std::string& directory);

// Makes `directory` the current directory; SystemError with the nearest code when it cannot.
void ChangeWorkingDirectory(const std::string& directory);

}  // namespace songbin
