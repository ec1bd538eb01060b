// songbin-csv's import and export on real files: where the records go, all or nothing, the
// reports, the exact round trip, and a full disk that leaves the old data file whole.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <sstream>

#include "companion/columns.h"
#include "companion/export_records.h"
#include "companion/import_csv.h"
#include "platform/machine.h"
#include "support/record_bytes.h"
#include "support/temp_dir.h"

namespace songbin::companion {
namespace {

namespace fs = std::filesystem;
using testing::RecordBytes;
using testing::RecordsBytes;

// The commands run as songbin-csv runs them: with no machine (no screen, keys or binding)
// installed, so the data file layer must come by with the storage the command gives it.
class CsvCommand : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(InstalledMachine(), nullptr); }
  void TearDown() override { EXPECT_EQ(InstalledStorage(), nullptr) << "storage left installed"; }

  std::string Path(const std::string& name) const { return temp_.Path(name); }
  std::string Read(const std::string& name) const { return temp_.Read(name); }
  void Write(const std::string& name, const std::string& bytes) const { temp_.Write(name, bytes); }

  int Import(const std::string& csv, ImportOptions options = {}) {
    Write("in.csv", csv);
    options.csvPath = Path("in.csv");
    options.dataPath = Path("MUSIC1.DAT");
    err_.str("");
    return ImportCsv(options, err_);
  }
  std::string Export() {
    std::ostringstream out;
    err_.str("");
    EXPECT_EQ(ExportRecords({Path("MUSIC1.DAT"), ""}, out, err_), 0) << err_.str();
    return out.str();
  }
  std::string Err() const { return err_.str(); }
  std::string Line(int line) const {
    return "songbin-csv: " + Path("in.csv") + ":" + std::to_string(line) + ": ";
  }
  // Options for in.csv into MUSIC1.DAT, as a child process runs them.
  ImportOptions Plain() const {
    ImportOptions options;
    options.csvPath = Path("in.csv");
    options.dataPath = Path("MUSIC1.DAT");
    return options;
  }
  // Every file in the directory, so that a test can see that nothing was left behind.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(temp_.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  testing::TempDir temp_{"songbin-csv"};
  std::ostringstream err_;
};

TEST_F(CsvCommand, RowsFillRemovedRecordsFirstThenGoToTheEnd) {
  Write("MUSIC1.DAT", RecordsBytes(5, {3}));
  ASSERT_EQ(Import("Title,Artist\nFirst,A\nSecond,B\n"), 0) << Err();
  const std::string data = Read("MUSIC1.DAT");
  ASSERT_EQ(data.size(), 6u * 360);
  EXPECT_EQ(testing::RecordOf(data, 3), RecordBytes("First", "A"));
  EXPECT_EQ(testing::RecordOf(data, 6), RecordBytes("Second", "B"));
  EXPECT_EQ(data.substr(0, 2 * 360), RecordsBytes(2));
  EXPECT_NE(Err().find("songbin-csv: " + Path("MUSIC1.DAT") +
                       ": 2 rows read, 2 records added, 1 slot reused, 0 fields cut, 0 characters "
                       "transliterated, 0 rows skipped\n"),
            std::string::npos)
      << Err();
}

TEST_F(CsvCommand, AMissingDataFileIsCreatedAndADryRunWritesNothing) {
  ImportOptions dry;
  dry.dryRun = true;
  ASSERT_EQ(Import("Title\nOne\n", dry), 0) << Err();
  EXPECT_FALSE(fs::exists(Path("MUSIC1.DAT")));
  EXPECT_NE(Err().find("1 record added"), std::string::npos) << Err();
  EXPECT_NE(Err().find("dry run"), std::string::npos) << Err();
  ASSERT_EQ(Import("Title\nOne\n"), 0) << Err();
  EXPECT_EQ(Read("MUSIC1.DAT"), RecordBytes("One"));
}

// Each changed field is named by its line; the record holds what the entry form would store.
TEST_F(CsvCommand, ChangedFieldsAreReportedByLine) {
  const std::string longTitle(70, 'T');
  ASSERT_EQ(Import("Album,Artist,Released,Genre,Media,Price,Label\n" + longTitle +
                   ",Sigur R\u00f3s \u2014 live,1997-05-21,Post\u2011rock,CD,9.99,EMI\n"),
            0)
      << Err();
  EXPECT_EQ(Read("MUSIC1.DAT"), RecordBytes(longTitle.substr(0, 60), "Sigur R\xA2s - live", "1997",
                                            "Post-rock", "CD", "9.99"));
  EXPECT_NE(Err().find("songbin-csv: columns ignored: Label"), std::string::npos) << Err();
  EXPECT_NE(Err().find(Line(2) + "Title cut to 60 characters"), std::string::npos) << Err();
  EXPECT_NE(Err().find(Line(2) + "Artist: \"\u2014\" became \"-\""), std::string::npos) << Err();
  EXPECT_NE(Err().find(Line(2) + "Style: \"\u2011\" became \"-\""), std::string::npos) << Err();
  EXPECT_NE(Err().find("1 field cut, 2 characters transliterated"), std::string::npos) << Err();
}

TEST_F(CsvCommand, ABadRowChangesNothingAndNamesItsLine) {
  const std::string before = RecordsBytes(2, {1});
  const struct {
    std::string row;
    std::string what;
  } cases[] = {
      {",Artist,1970,,,", "Title is empty"},
      {"   ,Artist,1970,,,", "Title is empty"},
      {"Thing,A,1970,,,12345.67", "Value longer than 7 characters (\"12345.67\")"},
      {"Thing,A,\"19\"70,,,", "text after the closing quote of a field"},
      {"\u25A0 Mine,A,,,,", "Title begins with \"\u25A0\""},
      {"  \u25A0 Mine,A,,,,", "Title begins with \"\u25A0\""},  // after blanks too
      {"Caf\xC3\xA9 \xE9,A,,,,", "Title is not UTF-8 text (byte 0xE9;"},
      {"Thing,A,,,,about 10",
       "Value is not a number (\"about 10\"); --skip-bad imports the other rows"},
      {"Thing,A,,,,(12.50)",
       "Value is not a number (\"(12.50)\"): an amount in parentheses reads as a "
       "negative one"},
      {"Thing,A,,,,1,,", "8 fields, more than the header's 6"},
      {"\"Thing,A,,,,\nmore", "a quote opened in this row is never closed"},
  };
  for (const auto& c : cases) {
    Write("MUSIC1.DAT", before);
    fs::permissions(Path("MUSIC1.DAT"), fs::perms(0640));
    EXPECT_EQ(Import("Title,Artist,Year,Style,Format,Value\nGood,A,,,,1.50\n" + c.row +
                     "\nGood too,B,,,,   7.5   \n"),
              1)
        << c.row;
    EXPECT_NE(Err().find(Line(3) + "bad row: " + c.what), std::string::npos) << Err();
    EXPECT_NE(Err().find("0 records added"), std::string::npos) << Err();
    EXPECT_NE(Err().find("1 bad row: nothing written"), std::string::npos) << Err();
    EXPECT_EQ(Read("MUSIC1.DAT"), before) << c.row;
    EXPECT_EQ(Files(), (std::vector<std::string>{"MUSIC1.DAT", "in.csv"}));
  }
  // --skip-bad stores the good rows, and the old file's permissions stay.
  ImportOptions skip;
  skip.skipBad = true;
  ASSERT_EQ(Import("Title,Value\nGood,1\n,2\nGood too,3\n", skip), 0) << Err();
  const std::string after = Read("MUSIC1.DAT");
  EXPECT_EQ(testing::RecordOf(after, 1), RecordBytes("Good", "", "", "", "", "1"));
  EXPECT_EQ(testing::RecordOf(after, 3), RecordBytes("Good too", "", "", "", "", "3"));
  EXPECT_NE(Err().find("2 records added, 1 slot reused"), std::string::npos) << Err();
  EXPECT_NE(Err().find("1 row skipped"), std::string::npos) << Err();
  EXPECT_EQ(fs::status(Path("MUSIC1.DAT")).permissions(), fs::perms(0640));
}

TEST_F(CsvCommand, ADataFileThatWouldPassTheCapacityIsRefused) {
  const std::string before = RecordsBytes(31999, {5});
  Write("MUSIC1.DAT", before);
  // The rows past the capacity are one line, however many, and are not made into records.
  std::string rows = "Title\nA\nB\n";
  for (int n = 0; n < 5000; ++n) rows += "\"More\nrow " + std::to_string(n) + "\"\n";
  EXPECT_EQ(Import(rows), 1);
  EXPECT_NE(Err().find("songbin-csv: 5,000 rows do not fit: a data file holds 32,000 records; "
                       "nothing written\nsongbin-csv: " +
                       Path("MUSIC1.DAT") +
                       ": 5002 rows read, 0 records added, 0 slots reused, 0 fields cut, 0 "
                       "characters transliterated, 0 rows skipped; nothing written (--skip-bad "
                       "imports the rows that fit)\n"),
            std::string::npos)
      << Err();
  EXPECT_EQ(Err().find("bad row"), std::string::npos) << Err();
  EXPECT_EQ(Read("MUSIC1.DAT"), before);
  ImportOptions skip;
  skip.skipBad = true;
  EXPECT_EQ(Import("Title\nA\nB\nC\n", skip), 0);
  EXPECT_NE(Err().find("1 row does not fit: a data file holds 32,000 records; left out"),
            std::string::npos)
      << Err();
  EXPECT_EQ(Read("MUSIC1.DAT").size(), 32000u * 360);
  // A file already past the capacity is refused whole.
  Write("MUSIC1.DAT", RecordsBytes(32001));
  EXPECT_EQ(Import("Title\nA\n"), 1);
  EXPECT_NE(Err().find("File too large"), std::string::npos) << Err();
}

TEST_F(CsvCommand, ExportWritesRecordsInOrderQuotedOnlyWhereNeeded) {
  Write("MUSIC1.DAT", RecordBytes("  Kind of Blue", "Miles Davis", "1959", "Jazz", "LP", "7") +
                          testing::EmptyRecordBytes() +
                          RecordBytes("Say \"Hi\", Bye", "\xA0\x82", "", "", "", "1,200") +
                          RecordBytes("Short"));
  EXPECT_EQ(Export(),
            "Record,Title,Artist,Release Year,Style,Format,Value\n"
            "1,\"  Kind of Blue\",Miles Davis,1959,Jazz,LP,7\n"
            "3,\"Say \"\"Hi\"\", Bye\",\u00e1\u00e9,,,,\"1,200\"\n"
            "4,Short,,,,,\n");
  std::ostringstream out;
  EXPECT_EQ(ExportRecords({Path("NONE.DAT"), ""}, out, err_), 1);
  EXPECT_NE(err_.str().find("File not found"), std::string::npos) << err_.str();
  EXPECT_FALSE(fs::exists(Path("NONE.DAT")));
}

// Every byte of code page 437 but 0 stands in some field, none where it would be dropped (as a
// trailing blank) or change the record's meaning (the removed mark as the Title's first byte).
TEST_F(CsvCommand, ARoundTripOfEveryCodePage437CharacterIsExact) {
  std::string original;
  std::string bytes;
  for (int b = 1; b < 256; ++b) bytes += static_cast<char>(b);
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::string fields[6];
    for (int f = 0; f < 5; ++f) {
      fields[f] = "x" + bytes.substr(at, 58) + "x";
      at = std::min(bytes.size(), at + 58);
    }
    fields[5] = "12.50";
    original += RecordBytes(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
  }
  Write("MUSIC1.DAT", original);
  const std::string csv = Export();
  fs::remove(Path("MUSIC1.DAT"));
  ASSERT_EQ(Import(csv), 0) << Err();
  EXPECT_EQ(Read("MUSIC1.DAT"), original);
  EXPECT_EQ(Err().find("columns ignored"), std::string::npos) << Err();
  EXPECT_NE(Err().find("0 fields cut, 0 characters transliterated"), std::string::npos) << Err();
}

// The file-size limit is a real limit of the kernel's, set in a child process: the new file
// cannot be written whole, and the old one stays as it was, with nothing left beside it.
TEST_F(CsvCommand, AFullDiskDuringAnImportLeavesTheOldFileWhole) {
  const std::string before = RecordsBytes(10);
  Write("MUSIC1.DAT", before);
  std::string csv = "Title\n";
  for (int i = 0; i < 100; ++i) csv += "Row " + std::to_string(i) + "\n";
  Write("in.csv", csv);
  const auto importUnderTheLimit = [&] {
    const rlimit limit{20000, 20000};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::ostringstream err;
    const int status = ImportCsv(Plain(), err);
    std::fputs(err.str().c_str(), stderr);
    _exit(status);
  };
  EXPECT_EXIT(importUnderTheLimit(), ::testing::ExitedWithCode(1), "Disk full; nothing written");
  EXPECT_EQ(Read("MUSIC1.DAT"), before);
  EXPECT_EQ(Files(), (std::vector<std::string>{"MUSIC1.DAT", "in.csv"}));
}

// Run by the superuser, the child gives up its rights first, since permissions do not bind the
// superuser. The directory would let anyone rename over the file; the file itself says no.
TEST_F(CsvCommand, AReadOnlyDataFileIsNotReplaced) {
  const std::string before = RecordsBytes(2);
  Write("MUSIC1.DAT", before);
  Write("in.csv", "Title\nNew\n");
  fs::permissions(temp_.path(), fs::perms::all);
  fs::permissions(Path("MUSIC1.DAT"), fs::perms(0444));
  fs::permissions(Path("in.csv"), fs::perms(0444));
  const auto importAsAUser = [&] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    std::ostringstream err;
    const int status = ImportCsv(Plain(), err);
    std::fputs(err.str().c_str(), stderr);
    _exit(status);
  };
  EXPECT_EXIT(importAsAUser(), ::testing::ExitedWithCode(1), "Permission denied");
  EXPECT_EQ(Read("MUSIC1.DAT"), before);
  EXPECT_EQ(Files(), (std::vector<std::string>{"MUSIC1.DAT", "in.csv"}));
}

TEST_F(CsvCommand, ExportNeverWritesOverTheDataFile) {
  const std::string before = RecordsBytes(2);
  Write("MUSIC1.DAT", before);
  std::ostringstream out;
  EXPECT_EQ(ExportRecords({Path("MUSIC1.DAT"), Path("MUSIC1.DAT")}, out, err_), 1);
  EXPECT_EQ(Read("MUSIC1.DAT"), before);
  EXPECT_EQ(ExportRecords({Path("MUSIC1.DAT"), Path("out.csv")}, out, err_), 0) << err_.str();
  EXPECT_EQ(Read("out.csv").substr(0, 7), "Record,");
}

}  // namespace
}  // namespace songbin::companion

namespace songbin::companion {
namespace {

// Export then import into an empty file gives back every record byte for byte, for records made
// of any bytes at all: every byte value, fields full to the last byte, blank and leading-blank
// Titles, a blank and then the removed mark, zero bytes at the end of a field, dates in Release
// Year, Values no entry form would take, quotes, commas and line-end bytes. Removed records are
// left out by the export; the rest keep their order.
TEST_F(CsvCommand, ExportThenImportGivesBackTheSameRecordsForAnyBytes) {
  std::mt19937 random(20240611);
  const std::string edges[] = {"",
                               " ",
                               "  lead",
                               std::string(60, 'x'),
                               "1997-05-21",
                               "$12,345.678",
                               " \xFE hidden",
                               std::string("\0\0", 2),
                               "a,\"b\"\r\nc",
                               "tail\0",
                               "Nirvana (2)",
                               "0"};
  for (int round = 0; round < 20; ++round) {
    std::string original;
    std::string expected;
    for (int n = 0; n < 50; ++n) {
      std::string record;
      for (int field = 0; field < 6; ++field) {
        std::string text;
        switch (random() % 3) {
          case 0:
            text = edges[random() % std::size(edges)];
            break;
          case 1:
            for (std::size_t k = random() % 61; k > 0; --k)
              text += static_cast<char>(random() % 256);
            break;
          default:
            for (int k = 0; k < 60; ++k) text += static_cast<char>(random() % 256);
        }
        text.resize(std::min<std::size_t>(text.size(), 60));
        record += text + std::string(60 - text.size(), ' ');
      }
      const bool removed = random() % 10 == 0;
      if (removed)
        record[0] = '\xFE';
      else if (record[0] == '\xFE')
        record[0] = 'x';
      original += record;
      expected += removed ? testing::EmptyRecordBytes() : record;
    }
    // The export holds no removed record: those at the end of the file are not restored.
    while (!expected.empty() && expected[expected.size() - 360] == '\xFE')
      expected.resize(expected.size() - 360);
    Write("MUSIC1.DAT", original);
    const std::string csv = Export();
    fs::remove(Path("MUSIC1.DAT"));
    ASSERT_EQ(Import(csv), 0) << Err();
    ASSERT_EQ(Read("MUSIC1.DAT"), expected) << "round " << round << "\n" << csv;
    ASSERT_EQ(Err().find("columns ignored"), std::string::npos) << Err();
  }
}

// Our own export's Record column puts each record back in its slot, in a data file that holds
// none; in one that does, the rows are added as any others, and so are rows whose numbers do not
// rise (sorted another way, as the web page saves the rows it shows). A slot taken is a bad row.
TEST_F(CsvCommand, TheRecordColumnPutsEachRecordInItsSlot) {
  const std::string csv = "Record,Title,Artist\n2,Two,B\n5,Five,E\n,Typed,T\n";
  ASSERT_EQ(Import(csv), 0) << Err();
  const std::string removed = testing::EmptyRecordBytes();
  EXPECT_EQ(Read("MUSIC1.DAT"), RecordBytes("Typed", "T") + RecordBytes("Two", "B") + removed +
                                    removed + RecordBytes("Five", "E"));
  ASSERT_EQ(Import(csv), 0) << Err();
  EXPECT_NE(Err().find("holds records: the rows are added to them"), std::string::npos) << Err();
  EXPECT_EQ(Read("MUSIC1.DAT"), RecordBytes("Typed", "T") + RecordBytes("Two", "B") +
                                    RecordBytes("Two", "B") + RecordBytes("Five", "E") +
                                    RecordBytes("Five", "E") + RecordBytes("Typed", "T"));
  fs::remove(Path("MUSIC1.DAT"));
  for (const std::string sorted : {"Record,Title\n5,Five\n2,Two\n", "Record,Title\n2,Two\nx,X\n",
                                   "Record,Title\n2,Two\n2,Two\n"}) {
    ASSERT_EQ(Import(sorted), 0) << sorted << Err();
    EXPECT_EQ(Read("MUSIC1.DAT").size(), 2u * 360) << sorted;
    fs::remove(Path("MUSIC1.DAT"));
  }
  const struct {
    std::string csv, told;
  } bad[] = {
      {"Record,Title\n,A\n1,B\n", Line(3) + "bad row: Record 1 is taken by line 2"},
      {"Record,Title\n32001,A\n", Line(2) + "bad row: Record 32001 is past the last slot"},
  };
  for (const auto& c : bad) {
    EXPECT_EQ(Import(c.csv), 1) << c.csv;
    EXPECT_NE(Err().find(c.told), std::string::npos) << Err();
  }
}

TEST_F(CsvCommand, RowsOfTheWrongWidthAndQuotesOutOfPlaceAreToldByLine) {
  // CR-only line ends count lines as any other; a short row is filled and told.
  ASSERT_EQ(Import("Title,Artist,Value\rA,B,1\rShort\rC,D,2\r"), 0) << Err();
  EXPECT_NE(Err().find(Line(3) + "1 fields of the header's 3, the rest blank"), std::string::npos)
      << Err();
  EXPECT_EQ(Read("MUSIC1.DAT"), RecordBytes("A", "B", "", "", "", "1") + RecordBytes("Short") +
                                    RecordBytes("C", "D", "", "", "", "2"));
  // A quote never closed is told where it opened.
  fs::remove(Path("MUSIC1.DAT"));
  EXPECT_EQ(Import("Title\nA\n\"B\nC\nD\n"), 1);
  EXPECT_NE(Err().find(Line(3) + "bad row: a quote opened in this row is never closed: the rest "
                                 "of the file became one field"),
            std::string::npos)
      << Err();
}

// A kind of change seen on many rows is one line with its count and first line; --verbose gives
// each, --quiet none; control bytes in a message are escapes.
TEST_F(CsvCommand, RepeatedChangesAreGroupedAndControlBytesEscaped) {
  const std::string csv = "Title,Artist\nA\x01,X (2)\nB\x01,Y (3)\nC\x01\x02,Z\n";
  ASSERT_EQ(Import(csv), 0) << Err();
  EXPECT_NE(Err().find(": 3 rows: Title: characters replaced (first at line 2: Title: \"\\x01\" "
                       "became \" \"; --verbose lists every one)"),
            std::string::npos)
      << Err();
  EXPECT_NE(Err().find(": 2 rows: Artist: number in parentheses dropped"), std::string::npos);
  fs::remove(Path("MUSIC1.DAT"));
  ImportOptions verbose;
  verbose.verbosity = Verbosity::kVerbose;
  ASSERT_EQ(Import(csv, verbose), 0) << Err();
  EXPECT_NE(Err().find(Line(4) + "Title: \"\\x01\" became \" \", \"\\x02\" became \" \""),
            std::string::npos)
      << Err();
  fs::remove(Path("MUSIC1.DAT"));
  ImportOptions quiet;
  quiet.verbosity = Verbosity::kQuiet;
  ASSERT_EQ(Import(csv, quiet), 0) << Err();
  EXPECT_EQ(Err(), "songbin-csv: " + Path("MUSIC1.DAT") +
                       ": 3 rows read, 3 records added, 0 slots reused, 0 fields cut, 4 characters "
                       "transliterated, 0 rows skipped\n");
}

TEST_F(CsvCommand, RowsAlreadyInTheFileAreNamedAndLeftOutOnRequest) {
  Write("MUSIC1.DAT", RecordBytes("Kind of Blue", "Miles Davis", "1959"));
  const std::string csv = "Title,Artist,Year\n kind of blue ,MILES DAVIS,1959\nNew,A,1\nnew,a,1\n";
  ImportOptions dry;
  dry.dryRun = true;
  ASSERT_EQ(Import(csv, dry), 0) << Err();
  EXPECT_NE(Err().find("1 row matches a record already in " + Path("MUSIC1.DAT") +
                       "; --skip-existing leaves them out"),
            std::string::npos)
      << Err();
  EXPECT_NE(Err().find("1 row repeats an earlier row"), std::string::npos) << Err();
  // The dry run shows the mapping and the records as they will be stored.
  EXPECT_NE(Err().find("separator ',', read as UTF-8; its columns:\nsongbin-csv:   1 \"Title\": "
                       "fills Title\nsongbin-csv:   2 \"Artist\": fills Artist\nsongbin-csv:   3 "
                       "\"Year\": fills Release Year\n"),
            std::string::npos)
      << Err();
  EXPECT_NE(Err().find("  record 2 (line 2): Title \"kind of blue\", Artist \"MILES DAVIS\", "
                       "Release Year \"1959\", Style \"\", Format \"\", Value \"\""),
            std::string::npos)
      << Err();
  ImportOptions skip;
  skip.skipExisting = true;
  ASSERT_EQ(Import(csv, skip), 0) << Err();
  EXPECT_EQ(Read("MUSIC1.DAT"),
            RecordBytes("Kind of Blue", "Miles Davis", "1959") + RecordBytes("New", "A", "1"));
  // --quiet leaves the notes out: only the summary.
  ImportOptions quiet;
  quiet.verbosity = Verbosity::kQuiet;
  ASSERT_EQ(Import(csv, quiet), 0) << Err();
  EXPECT_EQ(Err().find("songbin-csv: " + Path("MUSIC1.DAT") + ": 3 rows read"), 0u) << Err();
}

TEST_F(CsvCommand, AHeaderThatNamesNoTitleSaysWhatItSaw) {
  const struct {
    std::string csv;
    char delimiter;
    std::string told;
  } cases[] = {
      {"Titel;Kuenstler\nA;B\n", ',',
       "the header is one column that holds ';': is ';' the separator? try --delimiter ';'"},
      {"Song,Band\nA,B\n", 0,
       "the header row names no Title column (it has \"Song\", \"Band\"; a Title is read from a "
       "column named Title, Album, Release or Name); --columns LIST names the columns, with "
       "--header to leave this row out"},
      // A title line above the header: --skip counts the lines as the messages number them.
      {"My Collection - exported 2024-03-01\n\nTitle;Artist\nA;B\n", 0,
       "the header row names no Title column, but line 3 would: --skip 2 leaves out the lines "
       "above it"},
  };
  for (const auto& c : cases) {
    ImportOptions options;
    options.delimiter = c.delimiter;
    EXPECT_EQ(Import(c.csv, options), 1);
    EXPECT_NE(Err().find(Line(1) + c.told), std::string::npos) << Err();
  }
  // The separator is found after the lines left out.
  ImportOptions skipped;
  skipped.skipRows = 2;
  ASSERT_EQ(
      Import("My Collection - exported 2024-03-01\n\nTitle;Artist\nC;D\n\"E\n\";F\n", skipped), 0)
      << Err();
  EXPECT_EQ(Read("MUSIC1.DAT"), RecordBytes("C", "D") + RecordBytes("E ", "F"));
  Write("MUSIC1.DAT", "");
  // --columns with --header leaves the header row out.
  std::string error;
  ImportOptions listed;
  listed.columns = ParseColumnList("Title,Artist", error);
  listed.header = true;
  ASSERT_EQ(Import("Song,Band\nA,B\n", listed), 0) << Err();
  EXPECT_EQ(Read("MUSIC1.DAT"), RecordBytes("A", "B"));
}

// A header of a million columns and rows of one field: one pass over the file.
TEST_F(CsvCommand, AWideHeaderCostsItsSizeOnly) {
  std::string csv = "Title";
  for (int i = 0; i < 1000000; ++i) csv += ",c";
  csv += '\n';
  for (int i = 0; i < 32000; ++i) csv += "r" + std::to_string(i) + "\n";
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Import(csv), 0) << Err().substr(0, 2000);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
  EXPECT_EQ(Read("MUSIC1.DAT").size(), 32000u * 360);
  EXPECT_NE(Err().find("columns ignored: c, c, c, c, c, c, c, c, c, c and 999990 others\n"),
            std::string::npos);
}

TEST_F(CsvCommand, AByteWrongInTheGivenEncodingIsOneReport) {
  ImportOptions ascii;
  ascii.encoding = "ASCII";
  EXPECT_EQ(Import("Title\nOK\nCaf\xE9\n", ascii), 1);
  EXPECT_EQ(Err(), Line(3) + "byte 0xE9 is not ASCII text; nothing written\n");
  EXPECT_FALSE(fs::exists(Path("MUSIC1.DAT")));
}

}  // namespace
}  // namespace songbin::companion
