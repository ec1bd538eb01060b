#pragma once
// What a batch of records tells the user as it is stored: faults of one record as they are met,
// the changes made to records grouped by their kind (one line each, with the count and the first
// place) or every one, and counts in correct English. Each record is named by its origin: a line
// of a file ("tracks.csv:12") or a file on disk (its path).
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace songbin::companion {

// How much a command tells of what it changed: nothing but failures, one line a kind, or every one.
enum class Verbosity { kQuiet, kNormal, kVerbose };

// "1 row", "2 rows".
std::string Counted(long long n, const std::string& one, const std::string& many);

// Where a record comes from. The text is only viewed: whoever makes the origin keeps it alive
// for as long as the batch (and its report) are given records.
struct Origin {
  std::string_view where;  // the file: as the user named it for a line of it, or the file's path
  int line = 0;            // the line of `where`, counted from 1; 0: the record is the whole file
  // "tracks.csv:12", or the path.
  std::string Shown() const;
  // "line 12", or the path: the place where the file is already named.
  std::string Place() const;
};

// One change made to a record as it was made: its kind ("Title cut to 60 characters", "Value:
// money amount made a plain number"), by which repeated changes are grouped, and what it was in
// this record.
struct Change {
  std::string kind;
  std::string detail;
};

// What one record of the batch is called in the report: "row"/"rows", "album"/"albums".
struct Noun {
  std::string one;
  std::string many;
};

class BatchReport {
 public:
  // `source` names the whole of what the records come from (the CSV file, the folder) in the
  // grouped lines.
  BatchReport(std::string source, Noun noun, Verbosity verbosity, std::ostream& err)
      : source_(std::move(source)), noun_(std::move(noun)), verbosity_(verbosity), err_(err) {}

  // A message about the whole batch: "songbin-csv: what".
  void Say(const std::string& what) const { err_ << "songbin-csv: " << what << '\n'; }
  // The same, left out with --quiet.
  void Tell(const std::string& what) const {
    if (verbosity_ != Verbosity::kQuiet) Say(what);
  }
  // A fault of one place: "songbin-csv: FILE:LINE: what", or "songbin-csv: PATH: what".
  void At(const Origin& origin, const std::string& what) const {
    err_ << "songbin-csv: " << origin.where;
    if (origin.line > 0) err_ << ':' << origin.line;
    err_ << ": " << what << '\n';
  }
  // A change made to the record from `origin`. `detail` makes its text, and is called only when
  // that is shown: for every change with --verbose, for the first of each kind otherwise, never
  // with --quiet.
  template <typename Detail>
  void Changed(const Origin& origin, const std::string& kind, Detail&& detail) {
    Changed(origin, kind, noun_, std::forward<Detail>(detail));
  }
  // The same for what is counted in other things than the batch's records (the files of a
  // folder that gave none): its group's line counts them as `noun`, which outlives the report.
  template <typename Detail>
  void Changed(const Origin& origin, const std::string& kind, const Noun& noun, Detail&& detail) {
    if (verbosity_ == Verbosity::kQuiet) return;
    if (verbosity_ == Verbosity::kVerbose) {
      At(origin, detail());
      return;
    }
    if (Group* first = Count(origin, kind, noun)) first->firstDetail = detail();
  }
  void Changed(const Origin& origin, const Change& change) {
    Changed(origin, change.kind, [&change] { return change.detail; });
  }
  // The grouped changes, once, at the end: "SOURCE: 3 rows: KIND (first at line 12: DETAIL;
  // --verbose lists every one)", or the one change of a kind met once on its own line.
  void Flush();
  Verbosity verbosity() const { return verbosity_; }
  const Noun& noun() const { return noun_; }

 private:
  struct Group {
    std::string kind;
    const Noun* noun;
    long long count = 0;
    std::string firstWhere;  // the first origin, kept: the report outlives no origin's text
    int firstLine = 0;
    std::string firstDetail;
  };

  // Counts one change of `kind`; the group when it is the first of its kind, else nullptr.
  Group* Count(const Origin& origin, const std::string& kind, const Noun& noun);

  std::string source_;
  Noun noun_;
  Verbosity verbosity_;
  std::ostream& err_;
  std::vector<Group> groups_;
  std::unordered_map<std::string, std::size_t> groupOf_;
};

}  // namespace songbin::companion
