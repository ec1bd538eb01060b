// The listings behind the file dialog's lists, read through the platform's directories.
#include "ui/getfile_listing.h"

#include <algorithm>

#include "platform/directories.h"
#include "platform/machine.h"
#include "storage/error.h"
#include "text/codepage.h"
#include "ui/file_names.h"

namespace songbin {

namespace {

bool ByName(const std::string& a, const std::string& b) {
  const std::string ua = UpperCase(a), ub = UpperCase(b);
  return ua != ub ? ua < ub : a < b;
}

bool Hidden(const std::string& name, const std::string& pattern) {
  return name[0] == '.' && (pattern.empty() || pattern[0] != '.');
}

}  // namespace

std::vector<std::string> ListFiles(const std::string& dir, const std::string& pattern) {
  std::vector<DirectoryEntry> files;
  for (DirectoryEntry& e : M().dirs().List(dir))
    if (!e.directory && !Hidden(e.name, pattern)) files.push_back(std::move(e));
  std::vector<std::string> names;
  if (!HasWildcard(pattern)) {
    if (auto found = FindIgnoringCase(files, pattern)) names.push_back(found->name);
    return names;
  }
  for (const DirectoryEntry& e : files)
    if (MatchesPattern(e.name, pattern)) names.push_back(e.name);
  std::sort(names.begin(), names.end(), ByName);
  return names;
}

std::vector<std::string> Subdirectories(const std::string& dir) {
  std::vector<std::string> names;
  for (const DirectoryEntry& e : M().dirs().List(dir))
    if (e.directory && !Hidden(e.name, {})) names.push_back(e.name);
  std::sort(names.begin(), names.end(), ByName);
  return names;
}

std::optional<std::string> FindDirectory(const std::string& base, const std::string& where) {
  const std::string path = ResolvePath(base, where);
  Directories& dirs = M().dirs();
  if (dirs.Kind(path) == PathKind::kDirectory) return path;
  std::string at = "/";
  for (const std::string& step : PathAncestors(path)) {
    if (step == "/") continue;
    const std::string name = LastComponent(step);
    std::string next = JoinPath(at, name);
    if (dirs.Kind(next) != PathKind::kDirectory) {
      std::vector<DirectoryEntry> subdirs;
      try {
        for (DirectoryEntry& e : dirs.List(at))
          if (e.directory) subdirs.push_back(std::move(e));
      } catch (const SystemError&) {
        return std::nullopt;
      }
      const auto found = FindIgnoringCase(subdirs, name);
      if (!found) return std::nullopt;
      next = JoinPath(at, found->name);
    }
    at = next;
  }
  return at;
}

}  // namespace songbin
