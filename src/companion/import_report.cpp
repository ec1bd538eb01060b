// The import's messages.
#include "companion/import_report.h"

namespace songbin::companion {

// Folds repeated changes into one line per kind: Count finds or opens a kind's group, Changed
// stores the first detail, and Flush prints the groups in order of first appearance, then empties
// both containers.
std::string Counted(long long n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

ImportReport::Group* ImportReport::Count(int line, const std::string& kind) {
  // The index is the place push_back gives the new group below.
  const auto [found, added] = groupOf_.emplace(kind, groups_.size());
  if (!added) {
    ++groups_[found->second].count;
    return nullptr;
  }
  groups_.push_back({kind, 1, line, {}});
  // Valid until the next push_back.
  return &groups_.back();
}

void ImportReport::Flush() {
  for (const Group& group : groups_) {
    if (group.count == 1)
      AtLine(group.firstLine, group.firstDetail);
    else
      Say(csvName_ + ": " + Counted(group.count, "row", "rows") + ": " + group.kind +
          " (first at line " + std::to_string(group.firstLine) +
          (group.firstDetail == group.kind ? "" : ": " + group.firstDetail) +
          "; --verbose lists every one)");
  }
  groups_.clear();
  groupOf_.clear();
}

}  // namespace songbin::companion
