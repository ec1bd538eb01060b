#pragma once
// Directories, as the file dialog needs them: the entries of one directory, the kind of a path,
// and the mounted file systems that hold files a user can read. Names are the file system's own
// bytes. Every failure throws SystemError with the code nearest to what went wrong.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace songbin {

struct DirectoryEntry {
  std::string name;  // no directory part; never "." or ".."
  bool directory = false;
  bool operator==(const DirectoryEntry&) const = default;
};

enum class PathKind { kMissing, kFile, kDirectory };

class Directories {
 public:
  virtual ~Directories() = default;
  // The entries of `dir` (files, directories and what links to them), in no particular order.
  virtual std::vector<DirectoryEntry> List(const std::string& dir) = 0;
  // What `path` names, following links; kMissing when it cannot be reached.
  virtual PathKind Kind(const std::string& path) = 0;
  // The mount points of the file systems that hold files (no proc, sysfs, cgroup, devpts ...):
  // the root first, then the others in the order they were mounted.
  virtual std::vector<std::string> MountPoints() = 0;
};

// The mount points of a mounts table in the format of /proc/self/mounts, root first, the file
// systems that hold no files left out, octal escapes (\040) decoded, each point once.
std::vector<std::string> MountPointsOf(std::string_view mountsTable);

// Letters compared without regard to case (a to z against A to Z).
bool SameNameIgnoringCase(std::string_view a, std::string_view b);

// The entry of `entries` called `name`: the exact name when there is one, else the first (in
// byte order) that differs from it only in case.
std::optional<DirectoryEntry> FindIgnoringCase(const std::vector<DirectoryEntry>& entries,
                                               std::string_view name);

}  // namespace songbin
