// A data file shared with other programs: another window storing while a form is up, changing a
// record while it is shown, a file replaced behind an open operation, and locks another program
// holds. "Another program" is the test itself, writing the file and holding real locks on it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "datafile/data_file.h"
#include "records/add_records.h"
#include "records/search_database.h"
#include "storage/error.h"
#include "storage/file_lock.h"
#include "support/flow_test.h"
#include "support/record_bytes.h"

namespace songbin::testing {
namespace {

constexpr const char* kChanged = "Record changed by another program";

class SharedFileFlow : public FlowTest {
 protected:
  void TearDown() override {
    if (held_ >= 0) ::close(held_);
    CloseDataFile();
    FlowTest::TearDown();
  }

  // Another program's store: record n written in place.
  void WriteRecordElsewhere(int n, const std::string& record) {
    const int fd = ::open((dir() / "MUSIC1.DAT").c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, record.data(), record.size(), (n - 1) * 360), 360);
    ::close(fd);
  }
  // Another program's import: a new file renamed over the data file.
  void ReplaceElsewhere(const std::string& bytes) {
    WriteFile("NEW.DAT", bytes);
    std::filesystem::rename(dir() / "NEW.DAT", dir() / "MUSIC1.DAT");
  }
  // Another program holding a lock on the data file, through its own descriptor.
  void HoldLock(LockByte byte, LockMode mode) {
    held_ = ::open((dir() / "MUSIC1.DAT").c_str(), O_RDWR);
    ASSERT_GE(held_, 0);
    ASSERT_EQ(TryLockDescriptor(held_, byte, mode), 0);
  }
  void LetGo() {
    ::close(held_);
    held_ = -1;
  }

  void TypeRecord(const std::string& title) {
    for (const std::string& field : {title, std::string("A"), std::string("1970"),
                                     std::string("Jazz"), std::string("LP"), std::string("1")})
      script().Type(field).Enter();
  }
  static std::string Typed(const std::string& title) {
    return RecordBytes(title, "A", "1970", "Jazz", "LP", "1");
  }
  void SearchAll() { script().Type("1").Enter().Enter(); }

  int held_ = -1;
};

// The form found slot 3 free when it opened; another window stored there meanwhile. The record
// typed goes to the next free slot at the moment it is stored, and the next after it.
TEST_F(SharedFileFlow, AddStoresInTheSlotFreeWhenItStoresNotWhenTheFormOpened) {
  WriteFile("MUSIC1.DAT", RecordsBytes(5, {3}));
  script().Type("Mine").Enter();
  script().Checkpoint([&](const TextScreen&) { WriteRecordElsewhere(3, Typed("Theirs")); });
  for (const char* field : {"A", "1970", "Jazz", "LP", "1"}) script().Type(field).Enter();
  TypeRecord("Mine too");
  script().Enter().Type("y");
  RunOperation(AddRecords);
  const std::string file = ReadFile("MUSIC1.DAT");
  ASSERT_EQ(file.size(), 7u * 360);
  EXPECT_EQ(RecordOf(file, 3), Typed("Theirs"));
  EXPECT_EQ(RecordOf(file, 6), Typed("Mine"));
  EXPECT_EQ(RecordOf(file, 7), Typed("Mine too"));
}

// Removing or saving an edit of a record that another program changed since it was shown writes
// nothing, says so, and the search goes on with the next record as after a declined command.
TEST_F(SharedFileFlow, ARecordChangedSinceItWasShownIsNotOverwritten) {
  struct Case {
    const char* name;
    const char* keys;  // from the browser showing record 1
  };
  for (const Case& c : {Case{"remove", "ry"}, Case{"edit", "eEdited\r\r\r\r\r\ry"}}) {
    SCOPED_TRACE(c.name);
    WriteFile("MUSIC1.DAT", RecordsBytes(2));
    ScriptedBinding& s = script();
    SearchAll();
    s.Checkpoint([&](const TextScreen&) { WriteRecordElsewhere(1, Typed("Theirs")); });
    for (const char* k = c.keys; *k; ++k) s.Key(std::string(1, *k));
    bool told = false, wentOn = false;
    s.watch = [&](const TextScreen& screen) {
      for (int row = 10; row <= 14; ++row)
        told |= screen.RowText(screen.ShownPage(), row).find(kChanged) != std::string::npos;
      wentOn |= told && screen.RowText(0, 10).find("Item 2") != std::string::npos;
    };
    s.Enter().Type("q");
    RunOperation(SearchDatabase);
    EXPECT_TRUE(told) << "no \"" << kChanged << "\"";
    EXPECT_TRUE(wentOn) << "the search did not go on with record 2";
    EXPECT_EQ(RecordOf(ReadFile("MUSIC1.DAT"), 1), Typed("Theirs"));
    EXPECT_EQ(RecordOf(ReadFile("MUSIC1.DAT"), 2), RecordOf(RecordsBytes(2), 2));
  }
}

// An import that does not lock replaced the file while the form was up: the record goes into the
// file that now has the name, never into the old copy.
TEST_F(SharedFileFlow, AFileReplacedBehindTheFormGetsTheRecord) {
  WriteFile("MUSIC1.DAT", RecordsBytes(5, {3}));
  script().Type("Mine").Enter();
  script().Checkpoint([&](const TextScreen&) { ReplaceElsewhere(RecordsBytes(2)); });
  for (const char* field : {"A", "1970", "Jazz", "LP", "1"}) script().Type(field).Enter();
  TypeRecord("Next");
  script().Enter().Type("y");
  RunOperation(AddRecords);
  const std::string file = ReadFile("MUSIC1.DAT");
  ASSERT_EQ(file.size(), 4u * 360);
  EXPECT_EQ(RecordOf(file, 3), Typed("Mine"));
  EXPECT_EQ(RecordOf(file, 4), Typed("Next"));
}

// Replaced behind a search: a removal re-reads the record in the new file, and writes there only
// when it is still the record shown.
TEST_F(SharedFileFlow, ARemovalInAReplacedFileIsCheckedAgainstTheNewFile) {
  for (const bool same : {true, false}) {
    SCOPED_TRACE(same ? "the new file holds the record shown" : "the new file holds another");
    WriteFile("MUSIC1.DAT", RecordsBytes(2));
    SearchAll();
    script().Checkpoint([&](const TextScreen&) {
      ReplaceElsewhere(same ? RecordsBytes(3) : Typed("Other") + RecordsBytes(2));
    });
    script().Type("r").Type("y").Enter().Type("q").Type("q");
    RunOperation(SearchDatabase);
    const std::string file = ReadFile("MUSIC1.DAT");
    ASSERT_EQ(file.size(), 3u * 360);
    EXPECT_EQ(RecordOf(file, 1), same ? EmptyRecordBytes() : Typed("Other"));
  }
}

// An import holds the file (the use lock, exclusively): an operation waits for it, and goes on
// once it is let go; one that waits too long is refused with "Permission denied", writing nothing.
TEST_F(SharedFileFlow, AnOperationWaitsForAnImportThatHoldsTheFile) {
  WriteFile("MUSIC1.DAT", RecordsBytes(2));
  HoldLock(LockByte::kUse, LockMode::kExclusive);
  const std::int64_t start = script().MonotonicMs();
  script().onPresent = [&](const TextScreen&, bool) {
    if (held_ >= 0 && script().MonotonicMs() - start >= 3000) LetGo();
  };
  TypeRecord("After the import");
  script().Enter().Type("y");
  RunOperation(AddRecords);
  EXPECT_GE(script().MonotonicMs() - start, 3000);
  EXPECT_EQ(RecordOf(ReadFile("MUSIC1.DAT"), 3), Typed("After the import"));
}

TEST_F(SharedFileFlow, AnImportThatNeverLetsGoIsPermissionDenied) {
  WriteFile("MUSIC1.DAT", RecordsBytes(2));
  HoldLock(LockByte::kUse, LockMode::kExclusive);
  try {
    AddRecords();
    ADD_FAILURE() << "the operation went on";
  } catch (const SystemError& e) {
    EXPECT_EQ(e.code(), codes::kPermissionDenied);
    EXPECT_NE(e.where().find("another program"), std::string::npos) << e.where();
  }
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), RecordsBytes(2));
}

// Another window's store holds the store lock a moment: this window's store waits for it; one
// held for good is refused, and the record is not reported stored.
TEST_F(SharedFileFlow, AStoreWaitsForAnotherWindowsStore) {
  for (const int heldMs : {500, 60000}) {
    SCOPED_TRACE(heldMs);
    WriteFile("MUSIC1.DAT", RecordsBytes(2));
    ScriptedBinding& s = script();
    s.tones.clear();
    std::int64_t from = -1;
    s.lockHeldElsewhere = [&](LockByte byte, LockMode) {
      if (byte != LockByte::kStore) return false;
      if (from < 0) from = s.MonotonicMs();
      return s.MonotonicMs() - from < heldMs;
    };
    TypeRecord("Mine");
    s.Enter().Type("y");
    std::optional<SystemError> failure;
    try {
      RunOperation(AddRecords);
    } catch (const SystemError& e) {
      failure = e;
    }
    s.lockHeldElsewhere = nullptr;
    CloseDataFile();
    const std::string file = ReadFile("MUSIC1.DAT");
    if (heldMs < 10000) {
      EXPECT_FALSE(failure);
      EXPECT_EQ(RecordOf(file, 3), Typed("Mine"));
    } else {
      ASSERT_TRUE(failure);
      EXPECT_EQ(failure->code(), codes::kPermissionDenied);
      EXPECT_EQ(file, RecordsBytes(2));
      int stored = 0;
      for (const auto& t : s.tones) stored += t.hz == 100;
      EXPECT_EQ(stored, 0) << "the store's tone sounded";
    }
  }
}

}  // namespace
}  // namespace songbin::testing
