// The import's messages.
#include "csv/import_report.h"

namespace songbin::csv {

// Words the import's messages. A change is written at once when verbose and dropped when quiet;
// otherwise changes gather by kind, in the order the kinds are first met, until Flush writes one
// message for each kind. Flush therefore has to follow the last Changed.
std::string Counted(long long n, const std::string& one, const std::string& many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

void ImportReport::Changed(int line, const Change& change) {
  if (verbosity_ == Verbosity::kVerbose) {
    AtLine(line, change.detail);
    return;
  }
  if (verbosity_ == Verbosity::kQuiet) return;
  auto found = groupOf_.find(change.kind);
  if (found == groupOf_.end()) {
    found = groupOf_.emplace(change.kind, groups_.size()).first;
    // Starts at 0 because the increment below counts this first change too.
    groups_.push_back({change.kind, 0, line, change.detail});
  }
  ++groups_[found->second].count;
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

}  // namespace songbin::csv
