// Adding records: the entry form, refused entries, the quit question, free slots, the capacity,
// and failures that end the program with every earlier record kept.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "datafile/data_file.h"
#include "flows/screen_checks.h"
#include "records/add_records.h"
#include "storage/error.h"
#include "storage/read_ahead_file.h"
#include "support/flow_test.h"
#include "support/record_bytes.h"

namespace songbin::testing {
namespace {

struct Item {
  std::string title, artist, year, style, format, value;
  std::string Bytes() const { return RecordBytes(title, artist, year, style, format, value); }
};

std::string Padded(std::string text) {
  text.resize(80, ' ');
  return text;
}

const Item kAbbey{"Abbey Road", "The Beatles", "1969", "Rock", "LP", "12.50"};
const Item kBlue{"Kind of Blue", "Miles Davis", "1959", "Jazz", "CD", "1,200"};

class AddRecordsFlow : public FlowTest {
 protected:
  void TearDown() override {
    CloseDataFile();
    FlowTest::TearDown();
  }
  void TypeItem(const Item& item) {
    for (const std::string* field :
         {&item.title, &item.artist, &item.year, &item.style, &item.format, &item.value})
      script().Type(*field).Enter();
  }
  // Enter alone at the Title, then the answer to "Quit Adding? (Y/n)".
  void Quit(const char* answer = "y") { script().Enter().Type(answer); }
  int StoredTones() {
    int n = 0;
    for (const auto& t : script().tones) n += (t.hz == 100 && t.ticks == 0.5);
    return n;
  }
  void Add() {
    RunOperation(AddRecords);
    EXPECT_FALSE(DataFileOpen());
  }
};

TEST_F(AddRecordsFlow, ANewUserAddsRecordsToANewFile) {
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(s.ShownPage(), 0);
    EXPECT_EQ(Text(s, 0, 5, 1, 80), Padded(" 0  Records in current file"));
    EXPECT_EQ(Text(s, 0, 6, 1, 80), Padded("Enter new item information "));
    EXPECT_EQ(Text(s, 0, 7, 1, 80),
              Padded("Limit 60 characters per line (7 for last field if it is numeric)."));
    EXPECT_EQ(Text(s, 0, 8, 1, 80), std::string(80, ' '));
    EXPECT_EQ(Text(s, 0, 9, 1, 16), "Title         : ");
    for (int row = 5; row <= 8; ++row) EXPECT_EQ(s.RowColours(0, row), Repeated("70", 80));
    EXPECT_EQ(Colours(s, 0, 9, 1, 16), Repeated("f0", 16));
    EXPECT_EQ(s.RowText(0, 25), Padded("Enter data.  Press [ENTER] alone to quit..."));
    EXPECT_EQ(s.RowColours(0, 25), Repeated("07", 80));
    EXPECT_EQ(s.CursorRowOf(0), 9);
    EXPECT_EQ(s.CursorColOf(0), 17);
    EXPECT_TRUE(s.CursorVisible());
  });
  script().Type(kAbbey.title).Enter();
  // From the Artist on, prompts and typing are light grey.
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 0, 9, 1, 26), "Title         : Abbey Road");
    EXPECT_EQ(Colours(s, 0, 9, 1, 26), Repeated("f0", 26));
    EXPECT_EQ(Text(s, 0, 10, 1, 16), "Artist        : ");
    EXPECT_EQ(Colours(s, 0, 10, 1, 16), Repeated("70", 16));
  });
  script().Type(kAbbey.artist).Enter().Type(kAbbey.year).Enter().Type(kAbbey.style).Enter();
  script().Type(kAbbey.format).Enter();
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 0, 11, 1, 20), "Release Year  : 1969");
    EXPECT_EQ(Text(s, 0, 12, 1, 20), "Style         : Rock");
    EXPECT_EQ(Text(s, 0, 13, 1, 18), "Format        : LP");
    EXPECT_EQ(Text(s, 0, 14, 1, 16), "Value         : ");
  });
  script().Type(kAbbey.value).Enter();
  // The next record's form counts the one just stored.
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 0, 5, 1, 27), " 1  Records in current file");
    EXPECT_EQ(Text(s, 0, 9, 1, 16), "Title         : ");
    EXPECT_EQ(Text(s, 0, 10, 1, 80), std::string(80, ' '));
  });
  TypeItem(kBlue);
  script().Enter().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(s.ShownPage(), 1);
    EXPECT_EQ(Text(s, 1, 11, 31, 48), "Quit Adding? (Y/n)");
    EXPECT_EQ(Colours(s, 1, 11, 31, 48), Repeated("f3", 18));
    EXPECT_EQ(Text(s, 1, 5, 1, 27), " 2  Records in current file");
  });
  script().Type("y");
  Add();
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), kAbbey.Bytes() + kBlue.Bytes());
  EXPECT_EQ(StoredTones(), 2);
  EXPECT_EQ(script().bells, 0);
  EXPECT_EQ(screen().WindowTop(), 1);
  EXPECT_EQ(screen().WindowBottom(), 25);
  EXPECT_EQ(screen().Foreground(), 7);
  EXPECT_EQ(screen().Background(), 1);
}

TEST_F(AddRecordsFlow, QuotesAndLongValuesAreRefusedWithABeepAndAskedAgainBelow) {
  script().Type("Say \"Hi\"").Enter();
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 0, 9, 1, 24), "Title         : Say \"Hi\"");
    EXPECT_EQ(Text(s, 0, 10, 1, 16), "Title         : ");
    EXPECT_EQ(Colours(s, 0, 10, 1, 16), Repeated("f0", 16));
  });
  script().Type("Hi").Enter().Type("\"").Enter().Type("Artist").Enter();
  script().Type("1970").Enter().Type(std::string(70, 's')).Enter().Type("LP").Enter();
  // Value: trailing blanks are dropped before the length check, leading ones are not.
  const std::vector<std::string> refused = {"12345678", "  123456", "1\"2"};
  for (const std::string& value : refused) script().Type(value).Enter();
  script().Checkpoint([](const TextScreen& s) {
    // The long Style ran on over two rows.
    EXPECT_EQ(Text(s, 0, 15, 1, 7), "ssssss ");
    EXPECT_EQ(Text(s, 0, 16, 1, 18), "Format        : LP");
    EXPECT_EQ(Text(s, 0, 17, 1, 24), "Value         : 12345678");
    EXPECT_EQ(Text(s, 0, 18, 1, 24), "Value         :   123456");
    EXPECT_EQ(Text(s, 0, 19, 1, 19), "Value         : 1\"2");
    EXPECT_EQ(Text(s, 0, 20, 1, 16), "Value         : ");
  });
  script().Type("1234567   ").Enter();
  Quit();
  Add();
  EXPECT_EQ(script().bells, 5);
  EXPECT_EQ(ReadFile("MUSIC1.DAT"),
            RecordBytes("Hi", "Artist", "1970", std::string(60, 's'), "LP", "1234567"));
}

// The prompts edit as a line input does; each case is typed as an Artist, which is stored as
// the line stands at Enter.
TEST_F(AddRecordsFlow, ThePromptsEditWithTheLineInputKeys) {
  const std::string left = keys::Extended(keys::kScanLeft),
                    right = keys::Extended(keys::kScanRight);
  const std::string home = keys::Extended(keys::kScanHome), end = keys::Extended(keys::kScanEnd);
  const std::string del = keys::Extended(keys::kScanDel), ins = keys::Extended(keys::kScanIns);
  const struct {
    std::vector<std::string> keys;  // after "abcdef"
    std::string stored;
  } cases[] = {
      {{home, del, "Z"}, "Zbcdef"},
      {{left, left, "x"}, "abcdxef"},
      {{left, keys::kBackspace}, "abcdf"},
      {{home, right, ins, "XY", end, "g"}, "aXYdefg"},  // overwriting, then adding at the end
      {{keys::kEsc, "new"}, "new"},                     // Esc clears the line
      {{home, keys::kBackspace, end, del}, "abcdef"},   // nothing before the start or past the end
      {{keys::Extended(keys::kScanUp), keys::kTab, right}, "abcdef"},  // not editing keys
  };
  for (const auto& c : cases) {
    script().Type("Title").Enter().Type("abcdef");
    for (const std::string& key : c.keys) {
      if (key.size() > 1 && key[0] != '\0')
        script().Type(key);
      else
        script().Key(key);
    }
    script().Enter();
    for (int field = 0; field < 4; ++field) script().Enter();
  }
  Quit();
  Add();
  std::string expected;
  for (const auto& c : cases) expected += RecordBytes("Title", c.stored);
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), expected);
  EXPECT_EQ(script().bells, 0);
}

// A line that runs on over two rows is edited in place: inserting near its start moves the rest
// along over the row's end, deleting pulls it back and blanks the cell it left.
TEST_F(AddRecordsFlow, EditingALineThatRunsOnRedrawsBothRowsAndKeepsTheCursorOnItsCharacter) {
  const std::string home = keys::Extended(keys::kScanHome);
  script().Type(std::string(64, 'a') + "bc").Key(home).Type("XY");
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(s.RowText(0, 9), "Title         : XY" + std::string(62, 'a'));
    EXPECT_EQ(s.RowText(0, 10), Padded("aabc"));
    EXPECT_EQ(s.CursorRowOf(0), 9);
    EXPECT_EQ(s.CursorColOf(0), 19);
  });
  script().Key(keys::Extended(keys::kScanDel)).Key(keys::Extended(keys::kScanEnd));
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(s.RowText(0, 9), "Title         : XY" + std::string(62, 'a'));
    EXPECT_EQ(s.RowText(0, 10), Padded("abc"));
    EXPECT_EQ(s.CursorRowOf(0), 10);
    EXPECT_EQ(s.CursorColOf(0), 4);
  });
  script().Key(keys::kEsc).Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(s.RowText(0, 9), Padded("Title         : "));
    EXPECT_EQ(s.RowText(0, 10), std::string(80, ' '));
    EXPECT_EQ(s.CursorColOf(0), 17);
  });
  Quit();
  Add();
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), "");
}

// At the window's bottom a line that runs on scrolls the window, and editing it afterwards finds
// its characters where they now stand.
TEST_F(AddRecordsFlow, ALineThatScrollsTheWindowIsEditedWhereItNowStands) {
  for (int refused = 0; refused < 14; ++refused) script().Type("\"").Enter();  // to row 23
  script().Type(std::string(64, 'a') + "b").Key(keys::Extended(keys::kScanHome)).Type("Z");
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(s.RowText(0, 22), "Title         : Z" + std::string(63, 'a'));
    EXPECT_EQ(s.RowText(0, 23), Padded("ab"));
    EXPECT_EQ(s.CursorRowOf(0), 22);
    EXPECT_EQ(s.CursorColOf(0), 18);
  });
  script().Enter();
  for (int field = 0; field < 5; ++field) script().Enter();
  Quit();
  Add();
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), RecordBytes("Z" + std::string(59, 'a')));
}

// A Title whose first character after its blanks is the mark of a removed record would be stored
// and then never shown again: the mark is refused there with the bell, as it is in an edit, and a
// deletion that would bring it to the front is refused too. Elsewhere it is taken.
TEST_F(AddRecordsFlow, TheRemovedRecordsMarkCannotBeginATitle) {
  script().Type("\u25A0  \u25A0x\u25A0").Checkpoint([this](const TextScreen& s) {
    EXPECT_EQ(script().bells, 2);
    EXPECT_EQ(Text(s, 0, 9, 1, 80), "Title         :   x\u25A0" + std::string(60, ' '));
  });
  script().Key(keys::Extended(keys::kScanLeft)).Key(keys::kBackspace);  // "  " + mark
  script().Checkpoint([this](const TextScreen& s) {
    EXPECT_EQ(script().bells, 3);
    EXPECT_EQ(Text(s, 0, 9, 1, 80), "Title         :   x\u25A0" + std::string(60, ' '));
  });
  script().Enter().Type("\u25A0 artist").Enter();
  for (int field = 0; field < 4; ++field) script().Enter();
  Quit();
  Add();
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), RecordBytes("  x\xFE", "\xFE artist"));
}

TEST_F(AddRecordsFlow, ATitleOfBlanksAsksToQuitAndNoStartsOverAtTheSameSlot) {
  // Records 3 and 5 of 6 are empty. Leaving the first form makes no difference to where the next
  // record goes: the scan starts again from where this record's scan began.
  const std::string before = RecordsBytes(6, {3, 5});
  WriteFile("MUSIC1.DAT", before);
  script().Type("   ").Enter().Checkpoint(
      [](const TextScreen& s) { EXPECT_EQ(Text(s, 1, 11, 31, 48), "Quit Adding? (Y/n)"); });
  script().Type("n").Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(s.ShownPage(), 0);
    EXPECT_EQ(Text(s, 0, 5, 1, 27), " 6  Records in current file");
    EXPECT_EQ(Text(s, 0, 9, 1, 16), "Title         : ");
    EXPECT_EQ(Text(s, 0, 10, 1, 80), std::string(80, ' '));
  });
  TypeItem(kAbbey);
  // Leaving the second form too: the next record still goes to 5, not past it.
  script().Enter().Type("N");
  TypeItem(kBlue);
  Quit("Y");
  Add();
  std::string expected = before;
  expected.replace(2 * 360, 360, kAbbey.Bytes());
  expected.replace(4 * 360, 360, kBlue.Bytes());
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), expected);
  EXPECT_EQ(StoredTones(), 2);
}

TEST_F(AddRecordsFlow, AnEmptyRecordIsFilledFirstThenTheScanGoesOnToTheEnd) {
  const std::string before = RecordsBytes(5, {3});
  WriteFile("MUSIC1.DAT", before);
  TypeItem(kAbbey);
  script().Checkpoint(
      [](const TextScreen& s) { EXPECT_EQ(Text(s, 0, 5, 1, 27), " 5  Records in current file"); });
  TypeItem(kBlue);
  Quit();
  Add();
  std::string expected = before;
  expected.replace(2 * 360, 360, kAbbey.Bytes());
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), expected + kBlue.Bytes());
}

// The file holding `count` records, record `emptySlot` (if any) removed.
std::string FileOf(int count, int emptySlot = 0) {
  std::string bytes = RecordsBytes(1);
  bytes.reserve(static_cast<std::size_t>(count) * 360);
  while (static_cast<int>(bytes.size()) < count * 360) bytes += bytes.substr(0, 360);
  if (emptySlot > 0)
    bytes.replace(static_cast<std::size_t>(emptySlot - 1) * 360, 360, EmptyRecordBytes());
  return bytes;
}

// The slot is looked for once, under the store lock when the record is stored: a file with room
// (its count below the capacity) is not scanned before the form, so the store's scan is the only
// reading of the file, one read a block up to the empty record.
TEST_F(AddRecordsFlow, TheSlotIsLookedForOnceWhenTheRecordIsStored) {
  const int perBlock = static_cast<int>(kReadAheadBytes / kRecordLength);
  const int emptySlot = 2 * perBlock + 36;
  WriteFile("MUSIC1.DAT", FileOf(3 * perBlock, emptySlot));
  TypeItem(kAbbey);
  Quit();
  const int readsBefore = script().faults.Calls(IoCall::kRead);
  Add();
  EXPECT_EQ(script().faults.Calls(IoCall::kRead) - readsBefore, 3);
  EXPECT_EQ(RecordOf(ReadFile("MUSIC1.DAT"), emptySlot), kAbbey.Bytes());
}

void ExpectCapacityMessage(const TextScreen& s) {
  EXPECT_EQ(s.ShownPage(), 1);
  EXPECT_EQ(Text(s, 1, 11, 32, 48), "File at capacity.");
  EXPECT_EQ(Colours(s, 1, 11, 32, 48), Repeated("f4", 17));
  EXPECT_NE(s.RowText(1, 14).find("OK?"), std::string::npos);
}

TEST_F(AddRecordsFlow, AFullFileShowsTheCapacityMessageBeforeAskingForData) {
  const std::string full = FileOf(32000);
  WriteFile("MUSIC1.DAT", full);
  script().Checkpoint([](const TextScreen& s) {
    ExpectCapacityMessage(s);
    // The scan's notice is still on the hint row; no form was drawn.
    EXPECT_EQ(Text(s, 1, 25, 1, 13), "One moment...");
    EXPECT_EQ(Colours(s, 1, 25, 1, 13), Repeated("g7", 13));
    EXPECT_EQ(Colours(s, 1, 25, 14, 80), Repeated("07", 67));
    EXPECT_EQ(Text(s, 1, 9, 1, 16), std::string(16, ' '));
  });
  script().Enter();
  Add();
  EXPECT_TRUE(script().ScriptEmpty());
  EXPECT_EQ(ReadFile("MUSIC1.DAT").size(), full.size());
  EXPECT_EQ(StoredTones(), 0);
}

TEST_F(AddRecordsFlow, StoringRecord32000ShowsTheCapacityMessageAtOnce) {
  const struct {
    const char* what;
    int records;
    int emptySlot;
    int storedAt;
  } cases[] = {{"31999 records", 31999, 0, 32000},
               // After filling an empty slot the scan goes on and finds no room past it.
               {"32000 records, 31990 empty", 32000, 31990, 31990}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    WriteFile("MUSIC1.DAT", FileOf(c.records, c.emptySlot));
    script().tones.clear();
    TypeItem(kAbbey);
    script().Checkpoint(ExpectCapacityMessage).Enter();
    Add();
    const std::string after = ReadFile("MUSIC1.DAT");
    EXPECT_EQ(after.size(), 32000u * 360);
    EXPECT_EQ(RecordOf(after, c.storedAt), kAbbey.Bytes());
    EXPECT_EQ(StoredTones(), c.storedAt < 32000 ? 1 : 0);
    EXPECT_TRUE(script().ScriptEmpty());
  }
}

// The record the count shows at the end of a file of 359 bytes is kept: the new record goes after
// it, and it is completed with blanks.
TEST_F(AddRecordsFlow, ACountedPartialLastRecordIsKeptAndTheNewOneGoesAfterIt) {
  const std::string partial = kBlue.Bytes().substr(0, 359);
  WriteFile("MUSIC1.DAT", partial);
  script().Checkpoint(
      [](const TextScreen& s) { EXPECT_EQ(Text(s, 0, 5, 1, 27), " 1  Records in current file"); });
  TypeItem(kAbbey);
  Quit();
  Add();
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), partial + " " + kAbbey.Bytes());
}

// A sparse file of 10 GB is over the capacity by its length: the scan stops at record 32000.
TEST_F(AddRecordsFlow, AFileFarPastTheCapacityIsFullWithoutBeingScannedToTheEnd) {
  WriteFile("MUSIC1.DAT", "");
  std::filesystem::resize_file(dir() / "MUSIC1.DAT", 10'000'000'000);
  script().Checkpoint(ExpectCapacityMessage).Enter();
  Add();
  EXPECT_TRUE(script().ScriptEmpty());
  EXPECT_EQ(std::filesystem::file_size(dir() / "MUSIC1.DAT"), 10'000'000'000u);
}

class AddRecordsFailure : public AddRecordsFlow {
 protected:
  // From the main menu: ADD, then records until one fails.
  void AddFromTheMenu(const std::vector<Item>& items) {
    script().Type("1").Enter();
    for (const Item& item : items) TypeItem(item);
  }
};

// Each store writes twice (the record under the empty mark, then its first byte): the third write
// is the second record's.
TEST_F(AddRecordsFailure, AFailedWriteEndsTheProgramWithEarlierRecordsKept) {
  script().faults.Fail(IoCall::kWrite, codes::kDiskFull, 3);
  AddFromTheMenu({kAbbey, kBlue});
  EXPECT_NE(RunProgram(), 0);
  EXPECT_NE(fatalReport().find("Disk full"), std::string::npos) << fatalReport();
  EXPECT_NE(fatalReport().find("writing record 2 of MUSIC1.DAT"), std::string::npos);
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), kAbbey.Bytes());
  EXPECT_FALSE(DataFileOpen());
}

// A data file that may not be written, or that is no regular file, ends the program before a
// form is offered: nothing typed is lost.
TEST_F(AddRecordsFailure, AFileThatCannotTakeRecordsEndsTheProgramBeforeAnyForm) {
  std::filesystem::create_symlink("/dev/null", dir() / "NULL.DAT");
  CurrentFile = "NULL.DAT";
  TypeItem(kAbbey);
  try {
    AddRecords();
    ADD_FAILURE() << "the file was opened";
  } catch (const SystemError& e) {
    EXPECT_EQ(e.code(), codes::kPathFileAccess);
    EXPECT_EQ(e.where(), "opening NULL.DAT, which is not a regular file");
  }
  EXPECT_NE(Text(screen(), 0, 9, 1, 5), "Title") << "no form was offered";
  EXPECT_FALSE(script().ScriptEmpty()) << "no key was read";
  EXPECT_FALSE(DataFileOpen());
}

// A real limit of the kernel's, set in a child process so that it cannot touch the test run: the
// third record's write stops part-way, and the file is left with the first two, whole.
TEST_F(AddRecordsFailure, AFileSizeLimitEndsTheProgramWithDiskFullAndWholeRecordsOnly) {
  AddFromTheMenu({kAbbey, kBlue, kAbbey});
  const auto runUnderTheLimit = [this] {
    const rlimit limit{2 * 360 + 100, 2 * 360 + 100};
    setrlimit(RLIMIT_FSIZE, &limit);
    const int status = RunProgram();
    std::fputs(fatalReport().c_str(), stderr);
    _exit(status);
  };
  const auto failed = [](int status) { return WIFEXITED(status) && WEXITSTATUS(status) != 0; };
  EXPECT_EXIT(runUnderTheLimit(), failed,
              "Disk full \\(error 61\\) while writing record 3 of MUSIC1.DAT");
  EXPECT_EQ(ReadFile("MUSIC1.DAT"), kAbbey.Bytes() + kBlue.Bytes());
}

}  // namespace
}  // namespace songbin::testing
