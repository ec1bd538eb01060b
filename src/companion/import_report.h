#pragma once
// What an import tells the user: changes grouped by their kind (one line each, with the count
// and the first line), or every one; bad rows as they are met; counts in correct English.
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "companion/row_record.h"

namespace songbin::companion {

// How much a command tells of what it changed: nothing but failures, one line a kind, or every one.
enum class Verbosity { kQuiet, kNormal, kVerbose };

// "1 row", "2 rows".
std::string Counted(long long n, const std::string& one, const std::string& many);

class ImportReport {
 public:
  ImportReport(std::string csvName, Verbosity verbosity, std::ostream& err)
      : csvName_(std::move(csvName)), verbosity_(verbosity), err_(err) {}

  // A message about the whole import: "songbin-csv: what".
  void Say(const std::string& what) const { err_ << "songbin-csv: " << what << '\n'; }
  // The same, left out with --quiet.
  void Tell(const std::string& what) const {
    if (verbosity_ != Verbosity::kQuiet) Say(what);
  }
  // A fault of one line: "songbin-csv: FILE:LINE: what".
  void AtLine(int line, const std::string& what) const {
    err_ << "songbin-csv: " << csvName_ << ':' << line << ": " << what << '\n';
  }
  // A change made to the row at `line`. `detail` makes its text, and is called only when that
  // is shown: for every change with --verbose, for the first of each kind otherwise, never with
  // --quiet.
  template <typename Detail>
  void Changed(int line, const std::string& kind, Detail&& detail) {
    if (verbosity_ == Verbosity::kQuiet) return;
    if (verbosity_ == Verbosity::kVerbose) {
      AtLine(line, detail());
      return;
    }
    if (Group* first = Count(line, kind)) first->firstDetail = detail();
  }
  void Changed(int line, const Change& change) {
    Changed(line, change.kind, [&change] { return change.detail; });
  }
  // The grouped changes, once, at the end.
  void Flush();
  Verbosity verbosity() const { return verbosity_; }

 private:
  struct Group {
    std::string kind;
    long long count = 0;
    int firstLine = 0;
    std::string firstDetail;
  };

  // Counts one change of `kind`; the group when it is the first of its kind, else nullptr.
  Group* Count(int line, const std::string& kind);

  std::string csvName_;
  Verbosity verbosity_;
  std::ostream& err_;
  std::vector<Group> groups_;
  std::unordered_map<std::string, std::size_t> groupOf_;
};

}  // namespace songbin::companion
