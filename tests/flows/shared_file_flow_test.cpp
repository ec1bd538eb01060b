// A data file shared with other programs: another window storing while a form is up, changing a
// record while it is shown, a file replaced behind an open operation, and locks another program
// holds. "Another program" is the test itself, writing the file and holding real locks on it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "datafile/data_file.h"
#include "records/add_records.h"
#include "records/search_database.h"
#include "storage/error.h"
#include "storage/file_lock.h"
#include "support/flow_test.h"
#include "support/kept_work.h"
#include "support/record_bytes.h"

namespace songbin::testing {
namespace {

constexpr const char* kChanged = "Record changed by another program";
constexpr const char* kWaiting = "Waiting for MUSIC1.DAT: another program is using it";
constexpr const char* kHeld = "MUSIC1.DAT is held by another program";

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
  // Another program's copy put over the data file in place (cp): the same file, new bytes.
  void CopyOverInPlace(const std::string& bytes) {
    const int fd = ::open((dir() / "MUSIC1.DAT").c_str(), O_WRONLY | O_TRUNC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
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

  std::string ImportedFromKept(const std::string& kept) {
    EXPECT_TRUE(std::filesystem::exists(dir() / kept)) << kept << " was not written";
    return ImportedRecords(dir() / kept);
  }
  // Whether the wait for the data file shows on the bottom row.
  static bool WaitShown(const TextScreen& screen) {
    return screen.RowText(screen.ShownPage(), 25).find(kWaiting) != std::string::npos;
  }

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

// A shorter copy put over the file in place while the form was up (scanned up to record 11): the
// record lands in a free slot of the file as it is now, never past its end.
TEST_F(SharedFileFlow, ACopyPutOverTheFileGetsTheRecordInsideItNotPastItsEnd) {
  WriteFile("MUSIC1.DAT", RecordsBytes(10));
  TypeRecord("First");
  script().Type("Second").Enter();
  script().Checkpoint([&](const TextScreen&) { CopyOverInPlace(RecordsBytes(2, {2})); });
  for (const char* field : {"A", "1970", "Jazz", "LP", "1"}) script().Type(field).Enter();
  script().Enter().Type("y");
  RunOperation(AddRecords);
  const std::string file = ReadFile("MUSIC1.DAT");
  ASSERT_EQ(file.size(), 2u * 360) << "written past the end of the file as it is";
  EXPECT_EQ(RecordOf(file, 2), Typed("Second"));
}

// Another window changes a record after this search read the block that holds it, while the
// browser waited on the user: the record is shown, and totalled, as it is on the disk now.
TEST_F(SharedFileFlow, ASearchShowsARecordAsAnotherProgramLeftIt) {
  WriteFile("MUSIC1.DAT", RecordsBytes(3));
  SearchAll();
  script().Checkpoint([&](const TextScreen&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // past the clock's grain
    WriteRecordElsewhere(2, RecordBytes("Theirs", "A", "1970", "Jazz", "LP", "5"));
  });
  script().Type("n");
  bool shown = false;
  script().Checkpoint([&](const TextScreen& screen) {
    shown = screen.RowText(0, 10).find("Theirs") != std::string::npos;
    EXPECT_NE(screen.RowText(0, 8).find("14.99"), std::string::npos) << screen.RowText(0, 8);
  });
  script().Type("q");
  RunOperation(SearchDatabase);
  EXPECT_TRUE(shown) << "the record was shown as it was before the change";
}

// Removing or saving an edit of a record that another program changed since it was shown writes
// nothing, says so, and the search goes on with the next record as after a declined command; the
// edit is kept beside the data file, where an import brings it back.
TEST_F(SharedFileFlow, ARecordChangedSinceItWasShownIsNotOverwritten) {
  struct Case {
    const char* name;
    const char* keys;  // from the browser showing record 1
  };
  for (const Case& c : {Case{"remove", "ry"}, Case{"edit", "eEdited\r\r\r\r\r\ry\r"}}) {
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
    if (std::string(c.name) == "edit") {
      EXPECT_EQ(ImportedFromKept("MUSIC1.DAT-unsaved.csv"),
                RecordBytes("Edited", "Artist", "1970", "Jazz", "LP", "9.99"));
    }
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

// An import that keeps the file: after a moment the wait is shown, and goes on for as long as the
// import holds the file; Esc gives it up, the operation ends saying the file is held by another
// program, and the program goes on. Loading such a file says so too, not "Bad file mode/name".
TEST_F(SharedFileFlow, AWaitForAHeldFileIsShownAndEscGivesItUp) {
  struct Case {
    const char* name;
    const char* menuKeys;  // from the main menu, to the wait
  };
  for (const Case& c : {Case{"add", "1\r"}, Case{"search", "2\r1\r\r"}, Case{"print", "3\r"},
                        Case{"load", "4\rMUSIC1.DAT\r"}}) {
    SCOPED_TRACE(c.name);
    WriteFile("MUSIC1.DAT", RecordsBytes(2));
    HoldLock(LockByte::kUse, LockMode::kExclusive);
    ScriptedBinding& s = script();
    const std::int64_t start = s.MonotonicMs();
    bool shownEarly = false;
    std::int64_t shownAt = -1;
    s.onPresent = [&](const TextScreen& screen, bool) {
      if (!WaitShown(screen) || shownAt >= 0) return;
      shownAt = s.MonotonicMs() - start;
      shownEarly = shownAt < 500;
    };
    for (const char* k = c.menuKeys; *k; ++k) s.Key(std::string(1, *k));
    // Long past any timeout of old, the wait still shows; then Esc.
    s.Advance(60000).Checkpoint([&](const TextScreen& screen) {
      EXPECT_TRUE(WaitShown(screen)) << screen.PageText(screen.ShownPage());
    });
    s.Esc();
    bool told = false;
    s.watch = [&](const TextScreen& screen) {
      for (int row = 10; row <= 13; ++row)
        told |= screen.RowText(screen.ShownPage(), row).find(kHeld) != std::string::npos;
    };
    s.Enter();  // the message
    s.Type("8").Enter().Type("y").Key(" ");
    EXPECT_EQ(RunProgram(), 0) << fatalReport();
    EXPECT_TRUE(told) << "no \"" << kHeld << "\"";
    EXPECT_GE(shownAt, 0) << "the wait was never shown";
    EXPECT_FALSE(shownEarly) << "shown after " << shownAt << " ms";
    EXPECT_EQ(fatalReport(), "");
    EXPECT_EQ(ReadFile("MUSIC1.DAT"), RecordsBytes(2));
    s.onPresent = nullptr;
    s.watch = nullptr;
    LetGo();
  }
}

// Another window's store holds the store lock a moment: this window's store waits for it, and
// shows nothing. One held past the user's patience: Esc, "Try again?"; Yes waits again (and
// stores once the lock is let go); No keeps the record typed beside the data file, says where,
// and ADD ends; the record is never reported stored when it is not.
TEST_F(SharedFileFlow, AStoreWaitsForAnotherWindowsStoreAndTheRecordIsNeverLost) {
  enum class Then { kLetGo, kTryAgain, kKeep };
  for (const Then then : {Then::kLetGo, Then::kTryAgain, Then::kKeep}) {
    SCOPED_TRACE(static_cast<int>(then));
    WriteFile("MUSIC1.DAT", RecordsBytes(2));
    ScriptedBinding& s = script();
    s.tones.clear();
    bool held = true, shown = false;
    std::int64_t from = -1;
    s.lockHeldElsewhere = [&](LockByte byte, LockMode) {
      if (byte != LockByte::kStore) return false;
      if (from < 0) from = s.MonotonicMs();
      return then == Then::kLetGo ? s.MonotonicMs() - from < 300 : held;
    };
    s.onPresent = [&](const TextScreen& screen, bool) { shown |= WaitShown(screen); };
    TypeRecord("Mine");
    if (then == Then::kTryAgain) {
      s.Advance(2000).Esc();
      s.Checkpoint([&](const TextScreen&) { held = false; }).Type("y");
    } else if (then == Then::kKeep) {
      s.Advance(2000).Esc().Type("n").Enter();
    }
    s.Enter().Type("y");
    RunOperation(AddRecords);
    s.lockHeldElsewhere = nullptr;
    s.onPresent = nullptr;
    CloseDataFile();
    const std::string file = ReadFile("MUSIC1.DAT");
    int stored = 0;
    for (const auto& t : s.tones) stored += t.hz == 100;
    if (then == Then::kKeep) {
      EXPECT_EQ(file, RecordsBytes(2));
      EXPECT_EQ(stored, 0) << "the store's tone sounded";
      EXPECT_EQ(ImportedFromKept("MUSIC1.DAT-unsaved.csv"), Typed("Mine"));
    } else {
      EXPECT_EQ(RecordOf(file, 3), Typed("Mine"));
      EXPECT_EQ(stored, 1);
      EXPECT_FALSE(std::filesystem::exists(dir() / "MUSIC1.DAT-unsaved.csv"));
    }
    EXPECT_EQ(shown, then != Then::kLetGo) << "the wait shown or not";
  }
}

// The file replaced by a directory or a named pipe, removed, or replaced by a link another user
// planted in the directory others may write (to a file only the user may write), behind an open
// form: the store fails naming the cause, the record typed (or the edit saved) is kept beside the
// data file and named for the fatal report, no new file is made at the name, and the link's
// target is as it was.
TEST_F(SharedFileFlow, AFileThatCanHoldNoRecordsNowKeepsTheWorkTyped) {
  struct Case {
    const char* name;
    bool edit;
    void (*replace)(const std::filesystem::path&);
    const char* cause;
    ErrorCode code;
  };
  const auto removed = [](const std::filesystem::path& p) { std::filesystem::remove(p); };
  const auto directory = [](const std::filesystem::path& p) {
    std::filesystem::remove(p);
    std::filesystem::create_directory(p);
  };
  const auto pipe = [](const std::filesystem::path& p) {
    std::filesystem::remove(p);
    ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
  };
  const auto planted = [](const std::filesystem::path& p) {
    std::filesystem::remove(p);
    std::filesystem::create_symlink("private/SECRET.DAT", p);
    ASSERT_EQ(::lchown(p.c_str(), 12345, 12345), 0);
    ASSERT_EQ(::chmod(p.parent_path().c_str(), 0777), 0);
  };
  std::vector<Case> cases = {
      Case{"directory", false, directory, "which is a directory", 75},
      Case{"pipe", false, pipe, "which is not a regular file", 75},
      Case{"removed", false, removed, "which another program removed", 53},
      Case{"removed during an edit", true, removed, "which another program removed", 53}};
  // A link of another user takes root to make.
  if (::geteuid() == 0) {
    const char* cause =
        "a symbolic link owned by user 12345 in a directory others may write, which is not "
        "followed";
    cases.push_back(Case{"a planted link", false, planted, cause, 70});
    cases.push_back(Case{"a planted link during an edit", true, planted, cause, 70});
    std::filesystem::create_directory(dir() / "private");
    WriteFile("private/SECRET.DAT", RecordsBytes(1));
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path data = dir() / "MUSIC1.DAT";
    std::filesystem::remove_all(data);
    WriteFile("MUSIC1.DAT", RecordsBytes(2));
    ScriptedBinding& s = script();
    if (c.edit) {
      SearchAll();
      s.Type("e").Type("Edited").Enter();
      for (int i = 0; i < 5; ++i) s.Enter();
      s.Checkpoint([&](const TextScreen&) { c.replace(data); });
      s.Type("y");
    } else {
      s.Type("Mine").Enter();
      s.Checkpoint([&](const TextScreen&) { c.replace(data); });
      for (const char* field : {"A", "1970", "Jazz", "LP", "1"}) s.Type(field).Enter();
    }
    std::optional<SystemError> failure;
    try {
      RunOperation(c.edit ? SearchDatabase : AddRecords);
    } catch (const SystemError& e) {
      failure = e;
    }
    CloseDataFile();
    ASSERT_TRUE(failure) << "the store did not fail";
    EXPECT_EQ(failure->code(), c.code);
    EXPECT_NE(failure->where().find(c.cause), std::string::npos) << failure->where();
    EXPECT_EQ(failure->keptPath(), "MUSIC1.DAT-unsaved.csv");
    EXPECT_EQ(
        ImportedFromKept("MUSIC1.DAT-unsaved.csv"),
        c.edit ? RecordBytes("Edited", "Artist", "1970", "Jazz", "LP", "9.99") : Typed("Mine"));
    if (c.code == 53) {
      EXPECT_FALSE(std::filesystem::exists(data)) << "a file was made anew";
    }
    if (c.code == 70) {
      EXPECT_EQ(ReadFile("private/SECRET.DAT"), RecordsBytes(1));
    }
  }
}

// On a file system whose locks do not work the program says so, once, and goes on alone.
TEST_F(SharedFileFlow, WithoutWorkingLocksTheUserIsToldOnceAndTheRecordsAreStored) {
  WriteFile("MUSIC1.DAT", RecordsBytes(2));
  ScriptedBinding& s = script();
  s.locksUnsupported = true;
  int told = 0;
  bool showing = false;
  s.onPresent = [&](const TextScreen& screen, bool) {
    bool now = false;
    for (int row = 10; row <= 13; ++row)
      now |= screen.RowText(screen.ShownPage(), row).find("does not lock") != std::string::npos;
    told += now && !showing;
    showing = now;
  };
  s.Enter();  // the warning
  TypeRecord("First");
  TypeRecord("Second");
  s.Enter().Type("y");
  RunOperation(AddRecords);
  s.onPresent = nullptr;
  EXPECT_EQ(told, 1);
  const std::string file = ReadFile("MUSIC1.DAT");
  EXPECT_EQ(RecordOf(file, 3), Typed("First"));
  EXPECT_EQ(RecordOf(file, 4), Typed("Second"));
}

// A store holds no lock across anything that waits on the user: F10 typed with the Value's Enter
// prints (and a printer failure's message shows) only after the store let its lock go.
TEST_F(SharedFileFlow, F10TypedWithTheLastFieldRunsOnlyAfterTheStore) {
  WriteFile("MUSIC1.DAT", RecordsBytes(2));
  ScriptedBinding& s = script();
  // A search first switches the F10 trap on.
  SearchAll();
  s.Type("q");
  RunOperation(SearchDatabase);
  bool told = false, toldUnderLock = false;
  s.faults.Fail(kPrinterCalls, codes::kOutOfPaper);
  s.onPresent = [&](const TextScreen& screen, bool) {
    for (int row = 10; row <= 13; ++row) {
      if (screen.RowText(screen.ShownPage(), row).find("Printer not ready") == std::string::npos)
        continue;
      told = true;
      // Another window's store, at this moment: can it have the lock?
      const int fd = ::open((dir() / "MUSIC1.DAT").c_str(), O_RDWR);
      toldUnderLock |= TryLockDescriptor(fd, LockByte::kStore, LockMode::kExclusive) != 0;
      ::close(fd);
    }
  };
  for (const char* field : {"Mine", "A", "1970", "Jazz", "LP"}) s.Type(field).Enter();
  s.Type("1").Enter().Extended(keys::kScanF10).Enter();
  s.Enter().Type("y");
  RunOperation(AddRecords);
  s.onPresent = nullptr;
  EXPECT_TRUE(told) << "F10 did not print";
  EXPECT_FALSE(toldUnderLock) << "the printer's message showed under the store lock";
  EXPECT_EQ(RecordOf(ReadFile("MUSIC1.DAT"), 3), Typed("Mine"));
}

}  // namespace
}  // namespace songbin::testing
