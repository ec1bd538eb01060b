// The data file: counting, reading past the end, empty records, free slots, the byte layout on
// disk, and what a failure says.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "datafile/data_file.h"
#include "storage/error.h"
#include "storage/read_ahead_file.h"
#include "support/flow_test.h"
#include "support/record_bytes.h"

namespace songbin::testing {
namespace {

class RecordFile : public FlowTest {
 protected:
  void TearDown() override {
    CloseDataFile();
    FlowTest::TearDown();
  }
  std::string Buffer() const {
    return std::string(RecordBuffer.bytes.begin(), RecordBuffer.bytes.end());
  }
};

TEST_F(RecordFile, CountIsLengthOver360WithHalvesGoingToTheEvenNeighbour) {
  const struct {
    std::int64_t length;
    int count;
  } cases[] = {{0, 0},
               {180, 0},
               {181, 1},
               {359, 1},
               {360, 1},
               {540, 2},
               {720, 2},
               {900, 2},
               {1260, 4},
               {11520000, 32000},
               {11796120, 32767},
               // Too long to count in 16 bits: the count stops at 32767.
               {11796480, 32767},
               {360LL * 100000, 32767}};
  for (const auto& c : cases) {
    WriteFile("MUSIC1.DAT", "");
    std::filesystem::resize_file(dir() / "MUSIC1.DAT", static_cast<std::uintmax_t>(c.length));
    OpenDataFile();
    EXPECT_EQ(CountRecords(), c.count) << c.length << " bytes";
    CloseDataFile();
  }
}

TEST_F(RecordFile, OpeningAMissingNameCreatesAnEmptyFile) {
  CurrentFile = "NEW.DAT";
  OpenDataFile();
  EXPECT_TRUE(DataFileOpen());
  EXPECT_EQ(CountRecords(), 0);
  CloseDataFile();
  EXPECT_FALSE(DataFileOpen());
  ASSERT_TRUE(std::filesystem::exists(dir() / "NEW.DAT"));
  EXPECT_EQ(std::filesystem::file_size(dir() / "NEW.DAT"), 0u);
  CloseDataFile();  // closing a closed file does nothing
}

TEST_F(RecordFile, ReadingPastTheEndGivesZeroBytesAndEndOfDataButNoEmptyRecord) {
  WriteFile("MUSIC1.DAT", RecordsBytes(2));
  OpenDataFile();
  EXPECT_FALSE(AtEndOfData());
  ReadRecord(2);
  EXPECT_EQ(Buffer(), RecordOf(RecordsBytes(2), 2));
  EXPECT_FALSE(AtEndOfData());
  for (int n : {3, 7}) {
    RecordBuffer.Clear();
    ReadRecord(n);
    EXPECT_EQ(Buffer(), std::string(360, '\0')) << n;
    EXPECT_TRUE(AtEndOfData());
    EXPECT_FALSE(IsEmptyRecord());
  }
  ReadRecord(1);  // a complete read clears the flag again
  EXPECT_FALSE(AtEndOfData());
}

TEST_F(RecordFile, APartialLastRecordReadsItsBytesThenZeros) {
  const std::string tail = "Half a record";
  WriteFile("MUSIC1.DAT", RecordsBytes(1) + tail);
  OpenDataFile();
  ReadRecord(2);
  EXPECT_EQ(Buffer(), tail + std::string(360 - tail.size(), '\0'));
  EXPECT_TRUE(AtEndOfData());
}

TEST_F(RecordFile, OnlyAFirstTitleByteOf254MarksAnEmptyRecord) {
  const struct {
    std::string title;
    bool empty;
  } cases[] = {{"\xFE Empty", true},
               {"\xFE"
                "Typed so",
                true},
               {" \xFE Empty", false},
               {"Empty", false},
               {"", false}};
  for (const auto& c : cases) {
    WriteFile("MUSIC1.DAT", RecordBytes(c.title));
    OpenDataFile();
    ReadRecord(1);
    EXPECT_EQ(IsEmptyRecord(), c.empty) << c.title;
  }
}

TEST_F(RecordFile, FreeSlotIsTheFirstEmptyRecordAfterTheScanPositionElseTheAppendPosition) {
  const struct {
    const char* what;
    std::string file;
    int from;
    int slot;
  } cases[] = {
      {"empty file", "", 0, 1},
      {"four whole records", RecordsBytes(4), 0, 5},
      {"record 3 of 5 empty, from 0", RecordsBytes(5, {3}), 0, 3},
      {"record 3 of 5 empty, from 3", RecordsBytes(5, {3}), 3, 6},
      {"records 2 and 4 empty, from 2", RecordsBytes(5, {2, 4}), 2, 4},
      {"empty last record", RecordsBytes(3, {3}), 0, 3},
      {"a partial record at the end", RecordsBytes(2) + "partial", 0, 3},
      // A partial last record the count holds is shown, so it is kept; a shorter tail is not.
      {"359 bytes", RecordsBytes(1).substr(0, 359), 0, 2},
      {"181 bytes", RecordsBytes(1).substr(0, 181), 0, 2},
      {"180 bytes", RecordsBytes(1).substr(0, 180), 0, 1},
      {"540 bytes (counting 2)", RecordsBytes(2).substr(0, 540), 0, 3},
      {"900 bytes (counting 2)", RecordsBytes(3).substr(0, 900), 0, 3},
  };
  for (const auto& c : cases) {
    WriteFile("MUSIC1.DAT", c.file);
    OpenDataFile();
    EXPECT_EQ(FindFreeSlot(c.from), c.slot) << c.what;
  }
}

TEST_F(RecordFile, ScanningAFullFileReadsOneRecordPastTheLast) {
  WriteFile("MUSIC1.DAT", RecordsBytes(3));
  OpenDataFile();
  EXPECT_EQ(FindFreeSlot(0), 4);
  EXPECT_TRUE(AtEndOfData());
  EXPECT_EQ(Buffer(), std::string(360, '\0'));
  // Once at the end, a further scan without reopening stays where it is.
  EXPECT_EQ(FindFreeSlot(4), 4);
}

TEST_F(RecordFile, AppendingOverAPartialRecordLeavesWholeRecordsOnly) {
  WriteFile("MUSIC1.DAT", RecordsBytes(2) + "partial");
  OpenDataFile();
  const int slot = FindFreeSlot(0);
  RecordBuffer.Clear();
  RecordBuffer.SetField(kTitle, "New");
  WriteRecord(slot);
  EXPECT_EQ(CountRecords(), 3);
  CloseDataFile();
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), RecordsBytes(2) + RecordBytes("New"));
}

TEST_F(RecordFile, AppendingAfterACountedPartialRecordCompletesItWithBlanks) {
  const std::string partial = RecordsBytes(2) + RecordBytes("Kept").substr(0, 300);
  WriteFile("MUSIC1.DAT", partial);
  OpenDataFile();
  EXPECT_EQ(CountRecords(), 3);
  const int slot = FindFreeSlot(0);
  EXPECT_EQ(slot, 4);
  RecordBuffer.Clear();
  RecordBuffer.SetField(kTitle, "New");
  WriteRecord(slot);
  CloseDataFile();
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), RecordsBytes(2) + RecordBytes("Kept") + RecordBytes("New"));
}

// However long the file (here a sparse 10 GB), the scan stops at the capacity: record 32000 is the
// last one read.
TEST_F(RecordFile, TheScanNeverGoesPastTheCapacity) {
  WriteFile("MUSIC1.DAT", "");
  std::filesystem::resize_file(dir() / "MUSIC1.DAT", 10'000'000'000);
  script().faults.Fail(IoCall::kRead, codes::kDeviceIoError, RecordCapacity + 1);
  OpenDataFile();
  EXPECT_EQ(FindFreeSlot(0), RecordCapacity + 1);
  EXPECT_EQ(FindFreeSlot(RecordCapacity), RecordCapacity + 1);
}

// The scan reads the file a read-ahead block at a time and looks at the records of a block where
// they lie: the slot is the same wherever in a block the empty record is, the empty record is left
// in the buffer as a read would leave it, and there is one read a block, up to the capacity.
TEST_F(RecordFile, TheFreeSlotScanReadsOneBlockAtATime) {
  const int perBlock = static_cast<int>(kReadAheadBytes / kRecordLength);
  const int records = 3 * perBlock + 10;
  for (const int empty : {1, 2, perBlock, perBlock + 1, 2 * perBlock + 5, records, 0}) {
    SCOPED_TRACE(empty);
    WriteFile("MUSIC1.DAT", RecordsBytes(records, {empty}));
    OpenDataFile();
    const int before = script().faults.Calls(IoCall::kRead);
    const int slot = empty == 0 ? records + 1 : empty;
    EXPECT_EQ(FindFreeSlot(0), slot);
    EXPECT_EQ(script().faults.Calls(IoCall::kRead) - before,
              (std::min(slot, records) - 1) / perBlock + 1);
    EXPECT_EQ(Buffer(), empty == 0 ? std::string(360, '\0') : EmptyRecordBytes());
    CloseDataFile();
  }
  WriteFile("MUSIC1.DAT", "");
  std::filesystem::resize_file(dir() / "MUSIC1.DAT", std::uintmax_t{RecordCapacity} * 360 * 2);
  OpenDataFile();
  const int before = script().faults.Calls(IoCall::kRead);
  EXPECT_EQ(FindFreeSlot(0), RecordCapacity + 1);
  EXPECT_EQ(script().faults.Calls(IoCall::kRead) - before, (RecordCapacity - 1) / perBlock + 1);
}

TEST_F(RecordFile, RecordsFromElsewhereReadAndWriteBackByteForByte) {
  // Every byte value, NUL and code page 437 graphics included, and a removed record.
  std::string foreign;
  for (int i = 0; i < 3 * 360; ++i) foreign += static_cast<char>((i * 7 + 3) % 256);
  foreign += EmptyRecordBytes();
  WriteFile("OTHER.DAT", foreign);
  CurrentFile = "OTHER.DAT";
  OpenDataFile();
  std::string copy;
  for (int n = 1; n <= 4; ++n) {
    ReadRecord(n);
    copy += Buffer();
  }
  EXPECT_EQ(copy, foreign);
  CurrentFile = "COPY.DAT";
  OpenDataFile();
  for (int n = 4; n >= 1; --n) {
    RecordBuffer.bytes.fill(0);
    std::copy_n(foreign.begin() + (n - 1) * 360, 360, RecordBuffer.bytes.begin());
    WriteRecord(n);  // record 4 first: the gap before it fills as the others are written
  }
  CloseDataFile();
  EXPECT_EQ(ReadFile("COPY.DAT"), foreign);
}

TEST_F(RecordFile, RecordsWrittenHereHoldTheBytesAsTyped) {
  RecordBuffer.Clear();
  const char* texts[] = {
      "\x80"
      "a Plane Pour Moi",
      "Plastic Bertrand",
      "1977",
      "Punk",
      "7\"",
      "3.50"};
  std::string expected;
  for (int f = 0; f < kFieldCount; ++f) {
    RecordBuffer.SetField(f, texts[f]);
    expected += FieldBytes(texts[f]);
  }
  OpenDataFile();
  WriteRecord(1);
  CloseDataFile();
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), expected);
}

// A device, a link to /dev/null (which would swallow every record), a named pipe (which would
// end the program after a record was typed) and a directory are refused at once, however the file
// is opened.
TEST_F(RecordFile, ANameThatIsNotARegularFileIsRefusedAtOnce) {
  std::filesystem::create_symlink("/dev/null", dir() / "NULL.DAT");
  ASSERT_EQ(mkfifo((dir() / "FIFO.DAT").c_str(), 0600), 0);
  std::filesystem::create_directory(dir() / "DIR.DAT");
  for (const char* name : {"/dev/zero", "NULL.DAT", "FIFO.DAT", "DIR.DAT"}) {
    CurrentFile = name;
    for (void (*open)() : {OpenDataFile, OpenDataFileForReading}) {
      try {
        open();
        ADD_FAILURE() << name << " opened";
      } catch (const SystemError& e) {
        EXPECT_EQ(e.code(), codes::kPathFileAccess) << name;
        EXPECT_NE(e.where().find(name), std::string::npos) << e.where();
      }
      EXPECT_FALSE(DataFileOpen());
    }
  }
}

TEST_F(RecordFile, FailuresSayWhichRecordOfWhichFile) {
  WriteFile("MUSIC1.DAT", RecordsBytes(2));
  script().faults.Fail(IoCall::kWrite, codes::kDiskFull);
  script().faults.Fail(IoCall::kRead, codes::kDeviceIoError);
  OpenDataFile();
  try {
    ReadRecord(2);
    ADD_FAILURE() << "no failure";
  } catch (const SystemError& e) {
    EXPECT_EQ(e.code(), codes::kDeviceIoError);
    EXPECT_EQ(e.where(), "reading record 2 of MUSIC1.DAT");
  }
  try {
    WriteRecord(3);
    ADD_FAILURE() << "no failure";
  } catch (const SystemError& e) {
    EXPECT_EQ(e.code(), codes::kDiskFull);
    EXPECT_EQ(e.where(), "writing record 3 of MUSIC1.DAT");
  }
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), RecordsBytes(2));
}

TEST_F(RecordFile, RecordNumbersBelowOneAndAClosedFileAreRefused) {
  const auto code = [](auto&& step) {
    try {
      step();
    } catch (const SystemError& e) {
      return e.code();
    }
    return ErrorCode{0};
  };
  EXPECT_EQ(code([] { ReadRecord(1); }), codes::kBadFileNameOrNumber);
  EXPECT_EQ(code([] { CountRecords(); }), codes::kBadFileNameOrNumber);
  OpenDataFile();
  EXPECT_EQ(code([] { ReadRecord(0); }), codes::kBadRecordNumber);
  EXPECT_EQ(code([] { WriteRecord(-1); }), codes::kBadRecordNumber);
}

TEST_F(RecordFile, GuardClosesOnEveryWayOutAndReportsTheFirstFailure) {
  script().faults.Fail(IoCall::kClose, codes::kDeviceIoError);
  try {
    DataFileGuard guard;
    OpenDataFile();
    throw SystemError(codes::kDiskFull, "writing");
  } catch (const SystemError& e) {
    EXPECT_EQ(e.code(), codes::kDiskFull);
  }
  EXPECT_FALSE(DataFileOpen());
  // Leaving normally, a file that cannot be closed is a failure of its own.
  script().faults.Fail(IoCall::kClose, codes::kDeviceIoError);
  ErrorCode reported = 0;
  try {
    DataFileGuard guard;
    OpenDataFile();
  } catch (const SystemError& e) {
    reported = e.code();
  }
  EXPECT_EQ(reported, codes::kDeviceIoError);
  EXPECT_FALSE(DataFileOpen());
}

TEST_F(RecordFile, StartValues) {
  CurrentFile = "X.DAT";
  RecordBuffer.Clear();
  ResetDataFileState();
  EXPECT_EQ(CurrentFile, "MUSIC1.DAT");
  EXPECT_EQ(CurrentFileName, "MUSIC1.DAT");
  EXPECT_EQ(DatabaseTitle, "Music Collection");
  EXPECT_EQ(FieldNames, (std::array<std::string, 6>{"Title", "Artist", "Release Year", "Style",
                                                    "Format", "Value"}));
  EXPECT_EQ(Buffer(), std::string(360, '\0'));
}

}  // namespace
}  // namespace songbin::testing
