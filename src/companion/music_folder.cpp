// The walk of a folder of music.
#include "companion/music_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "storage/error.h"

namespace songbin::companion {

namespace {

// Walks a folder tree and hands the visitor the wanted regular files, already open, each at most
// once. Enter reads a folder's names, sorts them, visits its files and then calls itself on its
// subfolders. Files and folders are known by device and inode, not by path, so links neither
// repeat a file nor send the walk in circles. A root that cannot be opened throws; failures to
// open or list further down go to the visitor and the walk goes on.
struct Identity {
  dev_t device;
  ino_t inode;
  bool operator==(const Identity&) const = default;
};

struct IdentityHash {
  std::size_t operator()(const Identity& id) const {
    return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(id.inode) * 0x9E3779B97F4A7C15u ^
                                      static_cast<std::uint64_t>(id.device));
  }
};

class Walk {
 public:
  explicit Walk(FolderVisitor& visitor) : visitor_(visitor) {}

  // Opens `name` in the folder `at` (read-only, without waiting on a pipe or taking a terminal),
  // without touching its time of last access where that is allowed: O_NOATIME needs the owner's
  // rights, and once it is refused the walk goes on without it.
  int OpenAt(int at, const char* name, int flags) {
    flags |= O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (noAtime_) {
      const int fd = ::openat(at, name, flags | O_NOATIME);
      // Only EPERM leads to a second try; other errors return with errno intact for the caller.
      if (fd >= 0 || errno != EPERM) return fd;
      noAtime_ = false;
    }
    return ::openat(at, name, flags);
  }

  // A folder or file met before (through another link) is not read again.
  bool FirstTime(int fd, std::unordered_set<Identity, IdentityHash>& met, struct stat& info) {
    // A failed fstat counts as met before, so callers skip the entry and never use an unfilled
    // info.
    if (::fstat(fd, &info) != 0) return false;
    return met.insert({info.st_dev, info.st_ino}).second;
  }

  // The folder open at `fd` (closed here), at `path`.
  void Enter(const std::string& path, int fd) {
    // On success the stream owns fd, and closedir closes it; until then fd still serves the openat
    // calls below.
    DIR* dir = ::fdopendir(fd);
    if (dir == nullptr) {
      visitor_.Unreadable(path, true, errno);
      ::close(fd);
      return;
    }
    std::vector<std::string> files, folders;
    for (;;) {
      // readdir returns null both at the end and on failure, and only errno tells which. It is
      // cleared on each turn because the calls in the loop may set it.
      errno = 0;
      const dirent* entry = ::readdir(dir);
      if (entry == nullptr) break;
      const char* name = entry->d_name;
      if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
      bool folder = entry->d_type == DT_DIR;
      bool file = entry->d_type == DT_REG;
      // Links and entries of unknown type are looked up; flag 0 follows a link to its target.
      if (!folder && !file) {
        struct stat info;
        if (::fstatat(fd, name, &info, 0) != 0) {
          visitor_.Unreadable(path + "/" + name, false, errno);
          continue;
        }
        folder = S_ISDIR(info.st_mode);
        file = S_ISREG(info.st_mode);
      }
      if (folder)
        folders.emplace_back(name);
      else if (file && visitor_.Wanted(name))
        files.emplace_back(name);
    }
    if (errno != 0) visitor_.Unreadable(path, true, errno);
    // Sorted, so the order of visits does not depend on how the file system lists names.
    std::sort(files.begin(), files.end());
    std::sort(folders.begin(), folders.end());
    for (const std::string& name : files) {
      const std::string file = path + "/" + name;
      const int at = OpenAt(fd, name.c_str(), 0);
      if (at < 0) {
        visitor_.Unreadable(file, false, errno);
        continue;
      }
      struct stat info;
      // The type is asked again of the open descriptor, since the name may have changed since the
      // listing.
      if (FirstTime(at, files_, info) && S_ISREG(info.st_mode))
        visitor_.File(file, path, at, static_cast<long long>(info.st_size));
      ::close(at);
    }
    for (const std::string& name : folders) {
      const std::string folder = path + "/" + name;
      const int at = OpenAt(fd, name.c_str(), O_DIRECTORY);
      if (at < 0) {
        visitor_.Unreadable(folder, true, errno);
        continue;
      }
      struct stat info;
      if (FirstTime(at, folders_, info))
        Enter(folder, at);
      else
        ::close(at);
    }
    ::closedir(dir);
  }

  void Root(const std::string& root) {
    const int fd = OpenAt(AT_FDCWD, root.c_str(), O_DIRECTORY);
    if (fd < 0) throw SystemError(ErrorCodeFromErrno(errno), "opening the folder " + root);
    struct stat info;
    // Recorded so that a link back to the root is not entered again.
    FirstTime(fd, folders_, info);
    std::string path = root;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    // "/" becomes empty, so that joining gives "/name" and not "//name".
    Enter(path == "/" ? std::string() : path, fd);
  }

 private:
  FolderVisitor& visitor_;
  bool noAtime_ = true;
  std::unordered_set<Identity, IdentityHash> folders_, files_;
};

}  // namespace

void WalkFolder(const std::string& root, FolderVisitor& visitor) {
  Walk(visitor).Root(root);
}

}  // namespace songbin::companion
