#pragma once
// The walk of a folder of music: every file under it that its visitor wants, each once, in the
// order of their names (a folder's files before its folders), symbolic links followed, each
// folder entered once however many links lead to it (so a link to a folder above is no loop), and
// other file systems entered (a music drive is often a mount). Folders and files that cannot be
// read are told to the visitor and passed over. Nothing is written, and times of last access are
// left as they were where the system allows (O_NOATIME).
#include <string>
#include <string_view>

namespace songbin::companion {

class FolderVisitor {
 public:
  virtual ~FolderVisitor() = default;
  // Whether a file of this name is to be read.
  virtual bool Wanted(std::string_view name) = 0;
  // A file wanted, open read-only at `fd` (closed after the call), `size` bytes long.
  virtual void File(const std::string& path, const std::string& folder, int fd, long long size) = 0;
  // A folder or wanted file that could not be read (errno `error`), or a symbolic link that leads
  // nowhere; it is passed over.
  virtual void Unreadable(const std::string& path, bool folder, int error) = 0;
};

// Walks `root` (a folder; a path below it is `root` + "/" + the names). A root that cannot be
// opened as a folder throws SystemError.
void WalkFolder(const std::string& root, FolderVisitor& visitor);

}  // namespace songbin::companion
