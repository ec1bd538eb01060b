// The I/O-error sweep: each operation that writes is run once to count its file and printer calls
// (opening, finding the length, reading, writing, closing; handing on to the printer, ending the
// job), then once more for every N with the Nth call failing. After each run: the message and the
// resume point the operation's recovery gives for that failure (or the fatal report where it has
// none), a file of whole records only, and every record stored before intact. Where the failure
// kept typed work (a record being added, an edit being saved) from being stored, the work is in
// a CSV file beside the data file that an import takes, named by the message or the fatal report.
//
// An operation is one SweepOperation (its file, its keys, how to run it, what it may store) and
// one table of outcomes; adding one is one more of each and one TEST.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "datafile/data_file.h"
#include "records/add_records.h"
#include "records/create_data_file.h"
#include "records/load_data_file.h"
#include "records/print_database.h"
#include "records/search_database.h"
#include "shell/fatal_report.h"
#include "shell/program.h"
#include "storage/error.h"
#include "support/flow_test.h"
#include "support/kept_work.h"
#include "support/record_bytes.h"

namespace songbin::testing {
namespace {

// What a failure leads to: the recovery's message and the operation's return (with the data file
// closed), or, with no message, the failure leaving the operation for the fatal report.
struct Outcome {
  ErrorCode code;
  IoCalls calls;        // the kinds of call whose failure this is (kAnyCall: any)
  const char* message;  // the recovery's message, or nullptr: the fatal report
};

// Every call of a record file and of the printer; directory listings are left to the file
// dialog's own tests.
constexpr IoCalls kSweptCalls = kFileCalls | kPrinterCalls;

struct SweepOperation {
  std::string before;                          // the data file at the start
  std::function<void(ScriptedBinding&)> keys;  // enough for the run to end however it goes
  std::function<void()> run;
  std::set<std::string> stored;  // records the operation may write (each whole)
  bool inPlace = false;          // it may write them over records that are not free
  bool typed = false;            // what it writes is typed work, kept when a write fails
};

constexpr const char* kKept = "MUSIC1.DAT-unsaved.csv";

class IoErrorSweep : public FlowTest {
 protected:
  void TearDown() override {
    CloseDataFile();
    FlowTest::TearDown();
  }

  // One run on a fresh binding, the nth call failing with `code` (none when nth is 0). Returns
  // the number of calls it made.
  int RunOnce(const SweepOperation& op, int nth, ErrorCode code,
              const std::vector<Outcome>& table) {
    WriteFile("MUSIC1.DAT", op.before);
    ScriptedBinding binding;
    Machine machine(binding);
    InstallMachine(&machine);
    ResetProgramState();
    op.keys(binding);
    std::set<std::string> shown;
    binding.watch = [&](const TextScreen& s) {
      if (s.ShownPage() == 1)
        for (int row : {10, 11, 12, 13}) shown.insert(s.RowText(1, row));
    };
    if (nth > 0) binding.faults.Fail(kSweptCalls, code, nth);
    std::optional<SystemError> escaped;
    try {
      op.run();
    } catch (const SystemError& e) {
      escaped = e;
    } catch (const ScriptExhausted& e) {
      ADD_FAILURE() << e.what() << "\n" << binding.dryScreen;
    }
    const int calls = binding.faults.Calls(kSweptCalls);
    const bool fileOpen = DataFileOpen();
    CloseDataFile();
    InstallMachine(&machine_());

    const std::optional<IoCall> failed = binding.faults.failed;
    SCOPED_TRACE("call " + std::to_string(nth) + " (" + (failed ? IoCallName(*failed) : "") +
                 ") failing with " + std::to_string(code));
    EXPECT_FALSE(fileOpen) << "the data file was left open";
    if (nth == 0) {
      EXPECT_FALSE(escaped) << escaped->where();
    } else {
      if (failed)
        ExpectOutcome(Find(table, code, *failed), escaped, code, shown);
      else
        ADD_FAILURE() << "the failure never happened";
    }
    ExpectWholeRecordsKept(op);
    ExpectTypedWorkKept(op, failed, escaped, shown);
    return calls;
  }

  void Sweep(const SweepOperation& op, const std::vector<Outcome>& table) {
    const int calls = RunOnce(op, 0, 0, table);
    ASSERT_GT(calls, 0);
    std::set<ErrorCode> codes;
    for (const Outcome& o : table) codes.insert(o.code);
    for (ErrorCode code : codes)
      for (int n = 1; n <= calls; ++n) RunOnce(op, n, code, table);
  }

 private:
  Machine& machine_() { return machine(); }

  static const Outcome& Find(const std::vector<Outcome>& table, ErrorCode code, IoCall call) {
    for (const Outcome& o : table)
      if (o.code == code && o.calls.Has(call)) return o;
    ADD_FAILURE() << "no outcome for code " << code;
    return table.front();
  }

  static void ExpectOutcome(const Outcome& expected, const std::optional<SystemError>& escaped,
                            ErrorCode code, const std::set<std::string>& shown) {
    if (expected.message == nullptr) {
      ASSERT_TRUE(escaped) << "the failure was swallowed";
      EXPECT_EQ(escaped->code(), code);
      // What the fatal report then says.
      ScriptedBinding quiet;
      std::ostringstream report;
      EXPECT_EQ(FatalErrorReport(quiet, report, *escaped), 1);
      EXPECT_EQ(
          report.str().rfind(
              "songbin: " + ErrorMessage(code) + " (error " + std::to_string(code) + ") while ", 0),
          0u)
          << report.str();
      return;
    }
    EXPECT_FALSE(escaped) << "left the operation: " << escaped->where();
    bool seen = false;
    for (const std::string& row : shown) seen |= row.find(expected.message) != std::string::npos;
    EXPECT_TRUE(seen) << "no \"" << expected.message << "\"";
  }

  // A write that failed kept the typed work from the file: it is beside it, where the message or
  // the fatal report says, and it is work the operation stores that the file does not hold.
  void ExpectTypedWorkKept(const SweepOperation& op, std::optional<IoCall> failed,
                           const std::optional<SystemError>& escaped,
                           const std::set<std::string>& shown) {
    const bool written = std::filesystem::exists(kKept);
    if (op.typed && failed == IoCall::kWrite) {
      EXPECT_TRUE(written) << "the typed work was lost";
    }
    if (!written) return;
    bool named = escaped && escaped->keptPath() == kKept;
    for (const std::string& row : shown) named |= row.find(kKept) != std::string::npos;
    EXPECT_TRUE(named) << "the kept work's file was not named";
    const std::string kept = ImportedRecords(kKept);
    ASSERT_EQ(kept.size(), 360u);
    EXPECT_EQ(op.stored.count(kept), 1u) << kept.substr(0, 20);
    EXPECT_EQ(ReadFile("MUSIC1.DAT").find(kept), std::string::npos) << "kept and stored too";
  }

  // Whole records only; each record of the file before is as it was, or, where it was empty or
  // past the end, one the operation stores, or empty still (a store that failed after the record
  // went in under the empty mark).
  void ExpectWholeRecordsKept(const SweepOperation& op) {
    const std::string after = ReadFile("MUSIC1.DAT");
    ASSERT_EQ(after.size() % 360, 0u) << "a partial record";
    ASSERT_GE(after.size(), op.before.size()) << "records lost";
    for (std::size_t at = 0; at < after.size(); at += 360) {
      const std::string now = after.substr(at, 360);
      const std::string was = at < op.before.size() ? op.before.substr(at, 360) : "";
      const bool free =
          op.inPlace || was.empty() || static_cast<unsigned char>(was[0]) == EmptyMark;
      const bool empty = static_cast<unsigned char>(now[0]) == EmptyMark;
      EXPECT_TRUE(now == was || (free && (op.stored.count(now) == 1 || empty)))
          << "record " << at / 360 + 1 << " is " << now.substr(0, 20);
    }
  }
};

void TypeRecord(ScriptedBinding& s, const std::string& title) {
  for (const std::string& field : {title, std::string("Artist"), std::string("1970"),
                                   std::string("Jazz"), std::string("LP"), std::string("9.99")})
    s.Type(field).Enter();
}

// ADD of up to three records into a file with a removed one; `keys` types them. Adding has no
// recovery: every failure ends the program with the fatal report.
SweepOperation Adding(std::function<void(ScriptedBinding&)> keys) {
  SweepOperation add;
  add.before = RecordsBytes(5, {3});
  add.keys = std::move(keys);
  add.run = AddRecords;
  add.typed = true;
  for (const char* title : {"New 1", "New 2", "New 3"})
    add.stored.insert(RecordBytes(title, "Artist", "1970", "Jazz", "LP", "9.99"));
  return add;
}

const std::vector<Outcome> kAddOutcomes = {{codes::kDeviceIoError, kAnyCall, nullptr},
                                           {codes::kDiskFull, kAnyCall, nullptr}};

void TypeThreeRecords(ScriptedBinding& s) {
  for (const char* title : {"New 1", "New 2", "New 3"}) TypeRecord(s, title);
  s.Enter().Type("y");
}

TEST_F(IoErrorSweep, AddingThreeRecords) {
  Sweep(Adding(TypeThreeRecords), kAddOutcomes);
}

// On a file system without working locks: the warning (Enter), then the records, stored alone.
TEST_F(IoErrorSweep, AddingThreeRecordsWithoutWorkingLocks) {
  Sweep(Adding([](ScriptedBinding& s) {
          s.locksUnsupported = true;
          s.Enter();
          TypeThreeRecords(s);
        }),
        kAddOutcomes);
}

// Another window's store holds the store lock for the first 100 ms each store asks for it: every
// call of each wait (the lock asked again and again) fails in turn too.
TEST_F(IoErrorSweep, AddingThreeRecordsEachWaitingForAnotherWindowsStore) {
  Sweep(Adding([](ScriptedBinding& s) {
          s.lockHeldElsewhere = [&s, from = std::int64_t{-1}](LockByte byte, LockMode) mutable {
            if (byte != LockByte::kStore) return false;
            if (from < 0) from = s.MonotonicMs();
            if (s.MonotonicMs() - from < 100) return true;
            from = -1;
            return false;
          };
          TypeThreeRecords(s);
        }),
        kAddOutcomes);
}

// A wait for the store lock given up (Esc) and not tried again ("Try again?" No): the record is
// written beside the data file and the message names it.
TEST_F(IoErrorSweep, AddingARecordWhoseWaitIsGivenUp) {
  Sweep(Adding([](ScriptedBinding& s) {
          s.lockHeldElsewhere = [](LockByte byte, LockMode) { return byte == LockByte::kStore; };
          TypeRecord(s, "New 1");
          s.Advance(2000).Esc().Type("n").Enter();
        }),
        kAddOutcomes);
}

// The report's recovery: printer codes give "Printer error, Please Check", 62 and 64 their own
// messages, and the report ends; any other code, or a failure while closing the data file at the
// resume point itself, is left to the fatal report.
TEST_F(IoErrorSweep, PrintingAReportOfThreePages) {
  SweepOperation print;
  print.before = RecordsBytes(18, {2, 9});
  print.keys = [](ScriptedBinding& s) {
    for (int i = 0; i < 8; ++i) s.Type("y");
  };
  print.run = PrintDatabase;
  Sweep(print, {
                   {codes::kDeviceIoError, IoCall::kClose, nullptr},
                   {codes::kDeviceIoError, kAnyCall, "Printer error, Please Check"},
                   {codes::kOutOfPaper, IoCall::kClose, nullptr},
                   {codes::kOutOfPaper, kAnyCall, "Printer error, Please Check"},
                   {codes::kInputPastEnd, IoCall::kClose, nullptr},
                   {codes::kInputPastEnd, kAnyCall, "Error! File Corrupted"},
                   {codes::kBadFileName, IoCall::kClose, nullptr},
                   {codes::kBadFileName, kAnyCall, "Error! Bad File mode "},
                   {codes::kDiskFull, kAnyCall, nullptr},
               });
}

// The search's recovery: printer codes give "Error! Printer not ready " (the scan goes on, or,
// while counting, the search leaves), 61, 62 and 64 their own messages and the search leaves; any
// other code is left to the fatal report. A record is removed in place and written whole, or not at
// all.
const std::vector<Outcome> kSearchOutcomes = {
    {codes::kDeviceIoError, kAnyCall, "Error! Printer not ready "},
    {codes::kDiskFull, kAnyCall, "Insufficient Drive Space"},
    {codes::kInputPastEnd, kAnyCall, "Error! File Corrupted"},
    {codes::kBadFileName, kAnyCall, "Error! Bad file mode"},
    {codes::kPermissionDenied, kAnyCall, nullptr},
};

TEST_F(IoErrorSweep, RemovingARecordInASearch) {
  SweepOperation remove;
  remove.before = RecordsBytes(3, {2});
  remove.keys = [](ScriptedBinding& s) {
    // The menu's Title, every record; remove the first shown, pass the next; the end's key.
    s.Type("1").Enter().Enter().Type("r").Type("y").Type("n").Type("n").Type("x").Type("x");
  };
  remove.run = SearchDatabase;
  remove.stored.insert(EmptyRecordBytes());
  remove.inPlace = true;
  Sweep(remove, kSearchOutcomes);
}

TEST_F(IoErrorSweep, SavingAnEditedRecordInASearch) {
  SweepOperation edit;
  edit.before = RecordsBytes(2);
  edit.keys = [](ScriptedBinding& s) {
    s.Type("1").Enter().Enter().Type("e");
    s.Type("Edited").Enter();
    for (int i = 0; i < 5; ++i) s.Enter();
    // Save; a message is closed by Enter (the browser ignores it); then quit whatever is shown.
    s.Type("y").Enter().Type("q").Enter().Type("q").Type("x").Type("x");
  };
  edit.run = SearchDatabase;
  edit.stored.insert(RecordBytes("Edited", "Artist", "1970", "Jazz", "LP", "9.99"));
  edit.inPlace = true;
  edit.typed = true;
  Sweep(edit, kSearchOutcomes);
}

// Creating and loading: 62 and the codes of a name the system refuses are reported, closing the
// file included, and the chosen file stays current; any other code is left to the fatal report.
const std::vector<Outcome> kOpenOutcomes = {
    {codes::kInputPastEnd, kAnyCall, "Error! File Corrupted"},
    {codes::kBadFileName, kAnyCall, "Error! Bad file mode/name"},
    {codes::kPermissionDenied, kAnyCall, "Error! Bad file mode/name"},
    {codes::kDiskFull, kAnyCall, nullptr},
};

TEST_F(IoErrorSweep, CreatingADataFile) {
  SweepOperation create;
  create.before = RecordsBytes(2);
  create.keys = [](ScriptedBinding& s) {
    std::filesystem::remove("NEW.DAT");  // each run makes it anew
    s.Type("NEW.DAT").Enter().Enter().Enter();
  };
  create.run = CreateDataFile;
  Sweep(create, kOpenOutcomes);
}

TEST_F(IoErrorSweep, LoadingADataFile) {
  SweepOperation load;
  load.before = RecordsBytes(2);
  load.keys = [](ScriptedBinding& s) { s.Type("MUSIC1.DAT").Enter().Enter().Enter(); };
  load.run = LoadDataFile;
  Sweep(load, kOpenOutcomes);
}

}  // namespace
}  // namespace songbin::testing
