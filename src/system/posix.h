#pragma once
// The real files and directories, on POSIX: what the terminal binding uses, and what the scripted
// binding wraps with its fault hook.
#include <memory>

#include "platform/directories.h"
#include "storage/files.h"

namespace songbin {

// The real file system.
std::unique_ptr<FileSystem> MakePosixFileSystem();
// The real directories (the mounted file systems from /proc/self/mounts).
std::unique_ptr<Directories> MakePosixDirectories();

}  // namespace songbin
