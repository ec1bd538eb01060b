// The messages of a batch of records.
#include "companion/batch_report.h"

namespace songbin::companion {

std::string Counted(long long n, const std::string& one, const std::string& many) {
  // Only exactly 1 takes the singular, so 0 gives "0 rows".
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

std::string Origin::Shown() const {
  return line > 0 ? std::string(where) + ":" + std::to_string(line) : std::string(where);
}

std::string Origin::Place() const {
  return line > 0 ? "line " + std::to_string(line) : std::string(where);
}

BatchReport::Group* BatchReport::Count(const Origin& origin, const std::string& kind,
                                       const Noun& noun) {
  // The map holds an index, not a pointer, because groups_ may move its elements as it grows.
  const auto [found, added] = groupOf_.emplace(kind, groups_.size());
  if (!added) {
    ++groups_[found->second].count;
    return nullptr;
  }
  // The origin's text is copied, since Origin only views it; the noun is kept by address.
  groups_.push_back({kind, &noun, 1, std::string(origin.where), origin.line, {}});
  // This pointer holds only until the next push_back, so Changed fills in firstDetail at once.
  return &groups_.back();
}

void BatchReport::Flush() {
  for (const Group& group : groups_) {
    const Origin first{group.firstWhere, group.firstLine};
    if (group.count == 1)
      At(first, group.firstDetail);
    else
      Say(source_ + ": " + Counted(group.count, group.noun->one, group.noun->many) + ": " +
          group.kind + " (first at " + first.Place() +
          (group.firstDetail == group.kind ? "" : ": " + group.firstDetail) +
          "; --verbose lists every one)");
  }
  // Both are emptied together: an index left in groupOf_ would point past the end of groups_ at
  // the next change of that kind.
  groups_.clear();
  groupOf_.clear();
}

}  // namespace songbin::companion
