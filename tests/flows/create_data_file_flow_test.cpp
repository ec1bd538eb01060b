// Creating a data file: the input box, the name rules in their order, the name made current, a
// file created empty only when no file of that name (in any case) exists, the capacity, and the
// recovery.
#include <gtest/gtest.h>

#include <filesystem>

#include "datafile/data_file.h"
#include "flows/screen_checks.h"
#include "records/create_data_file.h"
#include "storage/error.h"
#include "support/flow_test.h"
#include "support/record_bytes.h"
#include "text/numbers.h"

namespace songbin::testing {
namespace {

namespace fs = std::filesystem;

class CreateDataFileFlow : public FlowTest {
 protected:
  void Create() {
    RunOperation(CreateDataFile);
    EXPECT_FALSE(DataFileOpen());
  }
  // The message dialog waiting now shows `message` on row 11 in `colours` (two hex digits).
  void ExpectMessage(const std::string& message, const std::string& colours) {
    script().Checkpoint([message, colours](const TextScreen& s) {
      const int p = s.ShownPage();
      const int col = CentredColumn(static_cast<int>(message.size()));
      EXPECT_EQ(Text(s, p, 11, col, col + static_cast<int>(message.size()) - 1), message);
      EXPECT_EQ(Colours(s, p, 11, col, col + static_cast<int>(message.size()) - 1),
                Repeated(colours, static_cast<int>(message.size())));
    });
    script().Enter();
  }
};

TEST_F(CreateDataFileFlow, EachNameRuleGivesItsMessageInItsOrder) {
  struct Case {
    const char* answer;
    const char* message;
  };
  const Case cases[] = {
      {"A,BCDEFGHIJKL", "Filename too long"},  // 13 characters: before the comma
      {"A,B", "No comma allowed in filename"},
      {"A.B.C", "Only one '.' allowed in filename"},
      {"A.BCDE", "Invalid filename format"},
      {"A.BCDE,", "Invalid filename format"},  // the dot comes before the comma
      {"A.B,C", "No comma allowed in filename"},
      {"ABCDEFGHI", "Up to 8 letters allowed before '.'"},
      {"rock.dat ", "Invalid filename format"},  // checked as typed: the blank counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    CurrentFile = CurrentFileName = "OTHER.DAT";
    script().Type(c.answer).Enter();
    ExpectMessage(c.message, "e3");
    Create();
    EXPECT_EQ(CurrentFileName, "MUSIC1.DAT");
    EXPECT_EQ(CurrentFile, "MUSIC1.DAT");
    EXPECT_EQ(FileNameRuleMessage(c.answer), c.message);
  }
  EXPECT_TRUE(fs::exists(dir() / "MUSIC1.DAT"));
  EXPECT_EQ(fs::file_size(dir() / "MUSIC1.DAT"), 0u);
  EXPECT_FALSE(fs::exists(dir() / "OTHER.DAT"));
}

TEST_F(CreateDataFileFlow, NamesThatPassAreUpperCasedTrimmedAndCreatedEmpty) {
  for (const char* answer : {"ABCDEFGHIJ.X", "  rock.dat", "jazz", "A B.C"}) {
    script().Type(answer).Enter();
    Create();
  }
  EXPECT_EQ(CurrentFileName, "A B.C");
  EXPECT_EQ(CurrentFile, "A B.C");
  for (const char* name : {"ABCDEFGHIJ.X", "ROCK.DAT", "JAZZ", "A B.C"}) {
    EXPECT_TRUE(fs::exists(dir() / name)) << name;
    EXPECT_EQ(fs::file_size(dir() / name), 0u) << name;
  }
  EXPECT_TRUE(script().tones.empty());  // no message on the way
}

TEST_F(CreateDataFileFlow, ExistingFileIsOpenedWithAllItsRecordsWhateverTheCaseOnDisk) {
  const std::string records = RecordsBytes(2);
  WriteFile("rock.dat", records);
  script().Type("ROCK.DAT").Enter();
  Create();
  EXPECT_EQ(CurrentFileName, "ROCK.DAT");
  EXPECT_EQ(CurrentFile, "rock.dat");  // the file there is, not a new one
  EXPECT_EQ(ReadFile("rock.dat"), records);
  int files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir())) ++files;
  EXPECT_EQ(files, 1);
}

// Blanks alone are no name: they count as Enter alone.
TEST_F(CreateDataFileFlow, EnterAloneBlanksAloneOrCancelMakeTheDefaultCurrent) {
  for (const char* typed : {"", "   ", "rock.dat\x1b"}) {
    SCOPED_TRACE(typed);
    CurrentFile = CurrentFileName = "OTHER.DAT";
    script().Type(typed);
    if (typed[0] == '\0' || typed[0] == ' ') script().Enter();
    Create();
    EXPECT_EQ(CurrentFileName, "MUSIC1.DAT");
    EXPECT_EQ(CurrentFile, "MUSIC1.DAT");
    EXPECT_EQ(script().bells, 0);
  }
  EXPECT_FALSE(fs::exists(dir() / "ROCK.DAT"));
  EXPECT_TRUE(fs::exists(dir() / "MUSIC1.DAT"));
}

TEST_F(CreateDataFileFlow, FileAboveTheCapacityIsRefusedAndTheDefaultBecomesCurrent) {
  WriteFile("FULL.DAT", "");
  WriteFile("OVER.DAT", "");
  fs::resize_file(dir() / "FULL.DAT", 32000u * 360u);
  fs::resize_file(dir() / "OVER.DAT", 32001u * 360u);
  script().Type("full.dat").Enter();
  Create();
  EXPECT_EQ(CurrentFileName, "FULL.DAT");
  script().Type("over.dat").Enter();
  ExpectMessage("File too large", "e3");
  Create();
  EXPECT_EQ(CurrentFileName, "MUSIC1.DAT");
  EXPECT_EQ(CurrentFile, "MUSIC1.DAT");
  EXPECT_EQ(fs::file_size(dir() / "OVER.DAT"), 32001u * 360u);  // left as it was
}

// A name the file system refuses is reported, and the file current before stays current: the
// refused name never becomes the one the next operation opens.
TEST_F(CreateDataFileFlow, AReportedFailureLeavesTheFileBeforeCurrent) {
  WriteFile("ROCK.DAT", RecordsBytes(2));
  script().Type("rock.dat").Enter();
  Create();
  const struct {
    const char* typed;
    ErrorCode injected;  // 0: the real file system's refusal
    const char* message;
  } cases[] = {
      {".", 0, "Error! Bad file mode/name"},            // a directory
      {"nodir/x.dat", 0, "Error! Bad file mode/name"},  // a directory that does not exist
      {"ok.dat", codes::kBadFileName, "Error! Bad file mode/name"},
      {"ok.dat", codes::kInputPastEnd, "Error! File Corrupted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    if (c.injected != 0) script().faults.Fail(IoCall::kOpen, c.injected);
    script().Type(c.typed).Enter();
    ExpectMessage(c.message, "e4");
    Create();
    EXPECT_EQ(CurrentFileName, "ROCK.DAT");
    EXPECT_EQ(CurrentFile, "ROCK.DAT");
  }
  EXPECT_FALSE(fs::exists(dir() / "OK.DAT"));
  EXPECT_EQ(ReadFile("ROCK.DAT"), RecordsBytes(2));
}

// After the report the header shows the file before, and ADD stores into it.
TEST_F(CreateDataFileFlow, AfterAReportedFailureTheHeaderShowsTheFileBeforeAndAddUsesIt) {
  script().Type("5").Enter().Type("rock.dat").Enter();
  script().Type("5").Enter().Type("nodir/x.dat").Enter();
  ExpectMessage("Error! Bad file mode/name", "e4");
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, s.ShownPage(), 3, 1, 29), "Current file: ROCK.DAT       ");
  });
  script().Type("1").Enter().Type("Abbey Road").Enter();
  for (int field = 0; field < 5; ++field) script().Enter();
  script().Enter().Type("y");
  script().Type("8").Enter().Type("y");
  EXPECT_EQ(RunProgram(), 0) << fatalReport();
  EXPECT_EQ(ReadFile("ROCK.DAT"), RecordBytes("Abbey Road"));
}

TEST_F(CreateDataFileFlow, OtherFailureEndsTheProgramWithTheFatalReport) {
  script().faults.Fail(IoCall::kOpen, codes::kDeviceIoError, 1, "ROCK");
  script().Type("5").Enter().Type("rock.dat").Enter();
  EXPECT_EQ(RunProgram(), 1);
  EXPECT_NE(fatalReport().find("Device I/O error"), std::string::npos) << fatalReport();
}

TEST_F(CreateDataFileFlow, MainMenuChoiceShowsTheModeAndTheNewNameInTheHeader) {
  script().Type("5").Enter();
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, s.ShownPage(), 3, 44, 50), "NEWFILE");
    EXPECT_NE(s.PageText(s.ShownPage()).find(" Create New File "), std::string::npos);
  });
  script().Type("rock.dat").Enter();
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, s.ShownPage(), 3, 1, 26), "Current file: ROCK.DAT    ");
  });
  script().Type("8").Enter().Type("y");
  EXPECT_EQ(RunProgram(), 0);
  EXPECT_TRUE(fs::exists(dir() / "ROCK.DAT"));
}

}  // namespace
}  // namespace songbin::testing
