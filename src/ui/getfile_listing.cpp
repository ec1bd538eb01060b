// The listings behind the file dialog's lists, read through the platform's directories.
#include "ui/getfile_listing.h"

#include <algorithm>
#include <utility>

#include "platform/directories.h"
#include "platform/machine.h"
#include "storage/error.h"
#include "text/codepage.h"
#include "ui/file_names.h"

namespace songbin {

namespace {

// The order the lists show names in: without regard to case, the exact bytes deciding between
// names that differ only in case. Each name is upper-cased once, not once per comparison.
void SortByName(std::vector<std::string>& names) {
  std::vector<std::pair<std::string, std::string>> keyed;
  keyed.reserve(names.size());
  for (std::string& name : names) keyed.emplace_back(UpperCase(name), std::move(name));
  // Pairs compare by the upper-cased key first and by the original bytes on a tie: "b", "a", "B"
  // come out as "a", "B", "b".
  std::sort(keyed.begin(), keyed.end());
  for (std::size_t i = 0; i < names.size(); ++i) names[i] = std::move(keyed[i].second);
}

// An empty pattern counts as one without a leading dot, so Subdirectories, which passes {}, leaves
// out every dot name.
bool Hidden(const std::string& name, const std::string& pattern) {
  return name[0] == '.' && (pattern.empty() || pattern[0] != '.');
}

}  // namespace

std::vector<std::string> ListFiles(const std::string& dir, const std::string& pattern) {
  std::vector<DirectoryEntry> files;
  for (DirectoryEntry& e : M().dirs().List(dir))
    if (!e.directory && !Hidden(e.name, pattern)) files.push_back(std::move(e));
  std::vector<std::string> names;
  // Without a wildcard the result holds at most one name, spelt as on the disk, so it needs no
  // sorting; no match gives an empty list, not an error.
  if (!HasWildcard(pattern)) {
    if (auto found = FindIgnoringCase(files, pattern)) names.push_back(found->name);
    return names;
  }
  for (const DirectoryEntry& e : files)
    if (MatchesPattern(e.name, pattern)) names.push_back(e.name);
  SortByName(names);
  return names;
}

std::vector<std::string> Subdirectories(const std::string& dir) {
  std::vector<std::string> names;
  for (const DirectoryEntry& e : M().dirs().List(dir))
    if (e.directory && !Hidden(e.name, {})) names.push_back(e.name);
  SortByName(names);
  return names;
}

// Tries the resolved path as it stands, then walks down from the root, correcting one name at a
// time. With only /Music/Old on the disk, /music/old becomes /Music and then /Music/Old. Hidden is
// not applied here, so a dot directory can be named.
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
        // A level that cannot be listed counts as not found; its SystemError does not reach the
        // caller.
        return std::nullopt;
      }
      const auto found = FindIgnoringCase(subdirs, name);
      if (!found) return std::nullopt;
      next = JoinPath(at, found->name);
    }
    // Carries the corrected spelling down, so the next name is looked up under a directory that
    // exists.
    at = next;
  }
  return at;
}

}  // namespace songbin
