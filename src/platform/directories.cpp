// Directory helpers that hold for every binding: the mounts table, names compared without regard
// to case.
#include "platform/directories.h"

#include <algorithm>
#include <array>
#include <sstream>

namespace songbin {

namespace {

// File systems that hold no files a user keeps: the kernel's views and device nodes.
constexpr std::array<std::string_view, 22> kPseudoFileSystems = {
    "proc",       "sysfs",      "cgroup",    "cgroup2",        "devpts",      "mqueue",
    "devtmpfs",   "securityfs", "debugfs",   "tracefs",        "pstore",      "bpf",
    "configfs",   "fusectl",    "hugetlbfs", "autofs",         "binfmt_misc", "efivarfs",
    "rpc_pipefs", "nsfs",       "selinuxfs", "fuse.gvfsd-fuse"};

// Where the system keeps its own state: a tmpfs there (/run, /dev/shm) is not a user's drive,
// nor is one inside the /dev, /proc or /sys of another root (a container's or a chroot's).
bool UnderSystemTree(const std::string& point) {
  for (std::string_view tree : {"/proc", "/sys", "/dev", "/run"})
    if (point == tree || point.starts_with(std::string(tree) + "/")) return true;
  for (std::string_view tree : {"/proc/", "/sys/", "/dev/"})
    if (point.find(tree) != std::string::npos) return true;
  return false;
}

// "\040" and the like, as the kernel writes blanks, tabs and backslashes in mount points.
std::string DecodeOctal(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const std::string_view digits = field.substr(i + 1, 3);
      if (std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
        out +=
            static_cast<char>((digits[0] - '0') * 64 + (digits[1] - '0') * 8 + (digits[2] - '0'));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

char Fold(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::vector<std::string> MountPointsOf(std::string_view mountsTable) {
  std::vector<std::string> points;
  bool root = false;
  std::istringstream lines{std::string(mountsTable)};
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, point, type;
    if (!(fields >> device >> point >> type)) continue;
    if (std::find(kPseudoFileSystems.begin(), kPseudoFileSystems.end(), type) !=
        kPseudoFileSystems.end())
      continue;
    point = DecodeOctal(point);
    if (point.empty() || point[0] != '/' || UnderSystemTree(point)) continue;
    if (point == "/") {
      root = true;
      continue;
    }
    if (std::find(points.begin(), points.end(), point) == points.end()) points.push_back(point);
  }
  if (root || points.empty()) points.insert(points.begin(), "/");
  return points;
}

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return Fold(x) == Fold(y); });
}

std::optional<DirectoryEntry> FindIgnoringCase(const std::vector<DirectoryEntry>& entries,
                                               std::string_view name) {
  const DirectoryEntry* best = nullptr;
  for (const DirectoryEntry& entry : entries) {
    if (entry.name == name) return entry;
    if (SameNameIgnoringCase(entry.name, name) && (best == nullptr || entry.name < best->name))
      best = &entry;
  }
  if (best == nullptr) return std::nullopt;
  return *best;
}

}  // namespace songbin
