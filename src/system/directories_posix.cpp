// Directories on a POSIX system: readdir, stat and /proc/self/mounts.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>

#include "platform/directories.h"
#include "storage/error.h"
#include "system/posix.h"

namespace songbin {

namespace {

class PosixDirectories final : public Directories {
 public:
  std::vector<DirectoryEntry> List(const std::string& dir) override {
    // c_str() ends at the first NUL, so such a name would list some other, shorter path.
    if (dir.empty() || dir.find('\0') != std::string::npos)
      throw SystemError(codes::kBadFileName, "listing \"" + dir + "\"");
    DIR* d = opendir(dir.c_str());
    if (d == nullptr) throw SystemError(ErrorCodeFromErrno(errno), "listing " + dir);
    std::vector<DirectoryEntry> entries;
    for (;;) {
      errno = 0;  // readdir leaves it alone at the end, and the stat below may have set it
      const dirent* e = readdir(d);
      if (e == nullptr) break;
      const std::string name = e->d_name;
      if (name == "." || name == "..") continue;
      bool directory = e->d_type == DT_DIR;
      // stat follows a link, so a link to a directory is listed as a directory. Some file systems
      // report no type, and those entries need the call too.
      if (e->d_type == DT_LNK || e->d_type == DT_UNKNOWN) {
        struct stat st {};
        const std::string path = dir == "/" ? "/" + name : dir + "/" + name;
        if (stat(path.c_str(), &st) != 0) continue;  // a dangling link names nothing
        directory = S_ISDIR(st.st_mode);
      }
      entries.push_back({name, directory});
    }
    // Saved first because closedir may change errno. Since errno was cleared before the last
    // readdir, a nonzero value means the listing broke off, and the partial list is dropped.
    const int err = errno;
    closedir(d);
    if (err != 0) throw SystemError(ErrorCodeFromErrno(err), "listing " + dir);
    return entries;
  }

  // Whatever stat cannot reach is kMissing, including a path behind a directory that may not be
  // searched. Links are followed, and devices and pipes count as kFile.
  PathKind Kind(const std::string& path) override {
    struct stat st {};
    if (path.empty() || path.find('\0') != std::string::npos || stat(path.c_str(), &st) != 0)
      return PathKind::kMissing;
    return S_ISDIR(st.st_mode) ? PathKind::kDirectory : PathKind::kFile;
  }

  std::vector<std::string> MountPoints() override {
    std::ifstream in("/proc/self/mounts");
    std::ostringstream table;
    table << in.rdbuf();
    std::vector<std::string> readable;
    // A drive is offered when the user may both list it (R_OK) and enter it (X_OK); "/" stays in
    // without the check.
    for (const std::string& point : MountPointsOf(table.str()))
      if (point == "/" || access(point.c_str(), R_OK | X_OK) == 0) readable.push_back(point);
    return readable;
  }
};

}  // namespace

std::unique_ptr<Directories> MakePosixDirectories() {
  return std::make_unique<PosixDirectories>();
}

}  // namespace songbin
