// Placeholder until the POSIX record files land.
#include "platform/files.h"
namespace songbin {
std::unique_ptr<FileSystem> MakePosixFileSystem() { return nullptr; }
}  // namespace songbin
