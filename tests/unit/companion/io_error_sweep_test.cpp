// The I/O-error sweep of songbin-csv's import and export: each command is run once to count the
// calls its whole-file work makes (opening, a file's facts, reading, writing, syncing, locking,
// looking at a path, listing, linking, renaming), then once more for every N with the Nth of them
// failing. After each run the file it replaces is the old one when the command said it failed and
// the new one when it said it succeeded, whole either way, and nothing else is left in its folder.
//
// A case is one row of the table: what is there before, the command, and the file it replaces.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "companion/export_records.h"
#include "companion/import_csv.h"
#include "support/record_bytes.h"
#include "support/temp_dir.h"
#include "system/scripted/faulty_whole_files.h"

namespace songbin::companion {
namespace {

namespace fs = std::filesystem;
using testing::RecordsBytes;

struct SweepCase {
  const char* what;
  std::function<void(const testing::TempDir&)> before;  // the files the command starts with
  std::function<int(const testing::TempDir&, std::ostream& err)> run;  // its exit status
  std::string replaced;  // the file it replaces, in the temporary folder
};

int Import(const testing::TempDir& dir, const std::string& data, std::ostream& err) {
  ImportOptions options;
  options.csvPath = dir.Path("in.csv");
  options.dataPath = dir.Path(data);
  return ImportCsv(options, err);
}

int Export(const testing::TempDir& dir, const std::string& out, std::ostream& err) {
  ExportOptions options;
  options.dataPath = dir.Path("MUSIC1.DAT");
  options.outPath = dir.Path(out);
  options.date = PageDate{86400 * 365, true};
  std::ostringstream none;
  return ExportRecords(options, none, err);
}

// Every name under the folder, with its contents for a file ("->" and its target for a link).
std::set<std::string> Tree(const fs::path& top) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(top)) {
    const std::string name = fs::relative(entry.path(), top).string();
    if (entry.is_symlink())
      names.insert(name + " -> " + fs::read_symlink(entry.path()).string());
    else
      names.insert(name);
  }
  return names;
}

std::optional<std::string> Contents(const testing::TempDir& dir, const std::string& name) {
  if (!fs::exists(dir.Path(name))) return std::nullopt;
  return dir.Read(name);
}

const std::string kCsv = "Title,Artist\nNew,Someone\nOther,Else\n";

const std::vector<SweepCase> kCases = {
    {"import into a data file with a removed record",
     [](const testing::TempDir& dir) {
       dir.Write("MUSIC1.DAT", RecordsBytes(3, {2}));
       dir.Write("in.csv", kCsv);
     },
     [](const testing::TempDir& dir, std::ostream& err) { return Import(dir, "MUSIC1.DAT", err); },
     "MUSIC1.DAT"},
    {"import into a data file that is not there yet",
     [](const testing::TempDir& dir) { dir.Write("in.csv", kCsv); },
     [](const testing::TempDir& dir, std::ostream& err) { return Import(dir, "MUSIC1.DAT", err); },
     "MUSIC1.DAT"},
    {"import through a symbolic link",
     [](const testing::TempDir& dir) {
       fs::create_directory(dir.Path("real"));
       dir.Write("real/TARGET.DAT", RecordsBytes(1));
       fs::create_symlink("real/TARGET.DAT", dir.Path("LINK.DAT"));
       dir.Write("in.csv", kCsv);
     },
     [](const testing::TempDir& dir, std::ostream& err) { return Import(dir, "LINK.DAT", err); },
     "real/TARGET.DAT"},
    {"export over an older export",
     [](const testing::TempDir& dir) {
       dir.Write("MUSIC1.DAT", RecordsBytes(3, {2}));
       dir.Write("out.csv", "an older export\n");
     },
     [](const testing::TempDir& dir, std::ostream& err) { return Export(dir, "out.csv", err); },
     "out.csv"},
    {"export to a new web page",
     [](const testing::TempDir& dir) { dir.Write("MUSIC1.DAT", RecordsBytes(2)); },
     [](const testing::TempDir& dir, std::ostream& err) { return Export(dir, "page.html", err); },
     "page.html"},
};

// One run in a fresh folder, the nth whole-file call failing with `code` (none when nth is 0).
// Returns the calls it made.
int RunOnce(const SweepCase& c, int nth, ErrorCode code, const std::string& after,
            std::set<std::string>* treeAfter, std::set<std::string>& kindsFailed) {
  testing::TempDir dir("songbin-sweep");
  c.before(dir);
  const std::optional<std::string> old = Contents(dir, c.replaced);
  std::set<std::string> treeBefore = Tree(dir.path());
  IoFaults faults;
  std::ostringstream err;
  int status;
  {
    FaultyWholeFiles files(faults);
    if (nth > 0) faults.Fail(kWholeFileCalls, code, nth);
    status = c.run(dir, err);
  }
  const std::optional<IoCall> failed = faults.failed;
  SCOPED_TRACE(std::string(c.what) + ": call " + std::to_string(nth) + " (" +
               (failed ? IoCallName(*failed) : "none") + ") failing with " + std::to_string(code) +
               "; " + err.str());
  if (nth > 0 && !failed) ADD_FAILURE() << "the failure never happened";
  if (failed) kindsFailed.insert(IoCallName(*failed));
  const std::optional<std::string> now = Contents(dir, c.replaced);
  if (nth == 0) {
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(now);
    treeBefore.insert(c.replaced);
    EXPECT_EQ(Tree(dir.path()), treeBefore) << "other files than the one replaced";
    if (treeAfter != nullptr) *treeAfter = Tree(dir.path());
  } else if (status == 0) {
    EXPECT_EQ(now, after) << "said it succeeded, and the file is not the new one";
    EXPECT_EQ(Tree(dir.path()), *treeAfter) << "something left behind";
  } else {
    EXPECT_EQ(status, 1);
    EXPECT_NE(err.str(), "") << "a failure told nothing";
    EXPECT_EQ(now, old) << "said it failed, and the file is not the old one";
    EXPECT_EQ(Tree(dir.path()), treeBefore) << "something left behind";
  }
  return faults.Calls(kWholeFileCalls);
}

TEST(CompanionIoErrorSweep, EveryFailingCallLeavesTheOldFileOrTheNewOneAndNothingBeside) {
  for (const SweepCase& c : kCases) {
    std::set<std::string> treeAfter;
    std::set<std::string> kindsFailed;
    const int calls = RunOnce(c, 0, 0, {}, &treeAfter, kindsFailed);
    ASSERT_GT(calls, 0) << c.what;
    // The new file as the run without a failure made it.
    testing::TempDir dir("songbin-sweep");
    c.before(dir);
    std::ostringstream err;
    ASSERT_EQ(c.run(dir, err), 0) << c.what << ": " << err.str();
    const std::string after = dir.Read(c.replaced);
    for (const ErrorCode code : {codes::kDiskFull, codes::kDeviceIoError})
      for (int n = 1; n <= calls; ++n) RunOnce(c, n, code, after, &treeAfter, kindsFailed);
    // The replacement's own calls went through the hook, each failing in its turn.
    for (const char* kind : {"write", "sync", "link", "rename"})
      EXPECT_TRUE(kindsFailed.count(kind)) << c.what << ": no " << kind << " failed";
  }
}

}  // namespace
}  // namespace songbin::companion
