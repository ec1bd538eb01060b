// Loading a data file: the mode field, the dialog, the name shown after the last separator, a
// cancel that keeps the file before, the capacity, and the recovery of OpenChosenFile.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "datafile/data_file.h"
#include "flows/screen_checks.h"
#include "platform/basic.h"
#include "records/load_data_file.h"
#include "storage/error.h"
#include "support/flow_test.h"
#include "support/record_bytes.h"
#include "text/numbers.h"
#include "ui/getfile.h"

namespace songbin::testing {
namespace {

namespace fs = std::filesystem;

class LoadDataFileFlow : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    here = fs::canonical(dir()).string();
    WriteFile("MUSIC1.DAT", "");
    WriteFile("ROCK.DAT", RecordsBytes(3));
  }
  void Load() {
    RunOperation(LoadDataFile);
    EXPECT_FALSE(DataFileOpen());
  }
  void ExpectMessage(const std::string& message, const std::string& colours) {
    script().Checkpoint([message, colours](const TextScreen& s) {
      const int p = s.ShownPage();
      const int n = static_cast<int>(message.size()), col = CentredColumn(n);
      EXPECT_EQ(Text(s, p, 11, col, col + n - 1), message);
      EXPECT_EQ(Colours(s, p, 11, col, col + n - 1), Repeated(colours, n));
    });
    script().Enter();
  }
  std::string here;
};

TEST_F(LoadDataFileFlow, ChosenFileBecomesCurrentAndItsNameIsShown) {
  script().Type("rock.dat").Enter();
  Load();
  EXPECT_EQ(FileChosen, -1);
  EXPECT_EQ(CurrentFile, here + "/ROCK.DAT");  // the full path opens it
  EXPECT_EQ(CurrentFileName, "ROCK.DAT");
  EXPECT_EQ(ReadFile("ROCK.DAT"), RecordsBytes(3));  // no record read or written
}

TEST_F(LoadDataFileFlow, CancelKeepsTheFileLoadedBefore) {
  script().Type("rock.dat").Enter();
  Load();
  script().Type("music1.dat").Esc();
  Load();
  EXPECT_EQ(FileChosen, 0);
  EXPECT_EQ(CurrentFile, here + "/ROCK.DAT");
  EXPECT_EQ(CurrentFileName, "ROCK.DAT");
}

TEST_F(LoadDataFileFlow, CapacityAcceptsThirtyTwoThousandRecordsAndRefusesOneMore) {
  WriteFile("FULL.DAT", "");
  WriteFile("OVER.DAT", "");
  WriteFile("EMPTY.DAT", "");
  fs::resize_file(dir() / "FULL.DAT", 32000u * 360u);
  fs::resize_file(dir() / "OVER.DAT", 32001u * 360u);
  script().Type("full.dat").Enter();
  Load();
  EXPECT_EQ(CurrentFileName, "FULL.DAT");
  script().Type("empty.dat").Enter();
  Load();
  EXPECT_EQ(CurrentFileName, "EMPTY.DAT");
  Locate(25, 1);
  Print("a hint");
  script().Type("over.dat").Enter();
  ExpectMessage("File too large", "e3");
  Load();
  EXPECT_EQ(screen().RowText(0, 25), std::string(80, ' '));  // the hint bar blanked
  EXPECT_EQ(CurrentFile, "MUSIC1.DAT");
  EXPECT_EQ(CurrentFileName, "MUSIC1.DAT");
}

// A chosen file that cannot be opened is reported, and the file current before stays current:
// the next operation does not meet the refused one.
TEST_F(LoadDataFileFlow, AReportedFailureLeavesTheFileBeforeCurrent) {
  struct Case {
    ErrorCode code;
    const char* message;
  };
  for (const Case& c : {Case{codes::kBadFileName, "Error! Bad file mode/name"},
                        Case{codes::kInputPastEnd, "Error! File Corrupted"},
                        Case{codes::kPermissionDenied, "Error! Bad file mode/name"}}) {
    SCOPED_TRACE(c.code);
    CurrentFile = CurrentFileName = "MUSIC1.DAT";
    script().faults.Fail(IoCall::kOpen, c.code, 1, "ROCK");
    script().Type("rock.dat").Enter();
    ExpectMessage(c.message, "e4");
    Load();
    EXPECT_EQ(CurrentFile, "MUSIC1.DAT");
    EXPECT_EQ(CurrentFileName, "MUSIC1.DAT");
  }
}

// The same with the real file system: a device typed by its path, and a file whose directory
// was removed after the dialog listed it.
TEST_F(LoadDataFileFlow, ADeviceOrAFileWhoseDirectoryWentIsReportedAndTheFileBeforeStays) {
  script().Type("rock.dat").Enter();
  Load();
  script().Type("/dev/null").Enter();
  ExpectMessage("Error! Bad file mode/name", "e4");
  Load();
  EXPECT_EQ(CurrentFile, here + "/ROCK.DAT");
  EXPECT_EQ(CurrentFileName, "ROCK.DAT");

  fs::create_directory(dir() / "gone");
  WriteFile("gone/JAZZ.DAT", "");
  script().Type("gone").Enter().Click(11, 12);  // the dialog lists the directory; the file picked
  script().Checkpoint([this](const TextScreen& s) {
    EXPECT_EQ(Text(s, s.ShownPage(), 7, 24, 31), "JAZZ.DAT");
    fs::remove_all(dir() / "gone");
  });
  script().Enter();
  ExpectMessage("Error! Bad file mode/name", "e4");
  Load();
  EXPECT_EQ(CurrentFile, here + "/ROCK.DAT");
  EXPECT_EQ(CurrentFileName, "ROCK.DAT");
}

// A file listed in a directory that the user may then no longer read, with a real user.
TEST_F(LoadDataFileFlow, AFileInADirectoryTheUserMayNotReadIsReportedAndTheFileBeforeStays) {
  fs::create_directory(dir() / "shut");
  WriteFile("shut/JAZZ.DAT", "");
  fs::permissions(dir(), fs::perms::owner_all | fs::perms::others_read | fs::perms::others_exec);
  if (geteuid() == 0) {
    ASSERT_EQ(chown((dir() / "shut").c_str(), 65534, 65534), 0);
  }
  const auto loadAsAUser = [this] {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(1);
    CurrentFile = here + "/ROCK.DAT";
    CurrentFileName = "ROCK.DAT";
    script().Type("shut").Enter().Click(11, 12);
    script().Checkpoint([this](const TextScreen&) {
      if (chmod((dir() / "shut").c_str(), 0) != 0) _exit(2);
    });
    script().Enter();
    script().Checkpoint([](const TextScreen& s) {
      if (Text(s, s.ShownPage(), 11, 28, 52) != "Error! Bad file mode/name") _exit(3);
    });
    script().Enter();
    LoadDataFile();
    _exit(CurrentFile == here + "/ROCK.DAT" && CurrentFileName == "ROCK.DAT" ? 0 : 4);
  };
  EXPECT_EXIT(loadAsAUser(), ::testing::ExitedWithCode(0), "");
  chmod((dir() / "shut").c_str(), 0755);
}

TEST_F(LoadDataFileFlow, OtherFailureEndsTheProgramWithTheFatalReport) {
  script().faults.Fail(IoCall::kOpen, codes::kDeviceIoError, 1, "ROCK");
  script().Type("4").Enter().Type("rock.dat").Enter();
  EXPECT_EQ(RunProgram(), 1);
  EXPECT_NE(fatalReport().find("Device I/O error"), std::string::npos) << fatalReport();
}

TEST_F(LoadDataFileFlow, MainMenuChoiceShowsLoadModeThenTheNewFileInTheHeader) {
  script().Type("4").Enter();
  script().Checkpoint([](const TextScreen& s) {
    const int p = s.ShownPage();
    EXPECT_EQ(Text(s, p, 3, 44, 50), "LOAD   ");
    EXPECT_EQ(Colours(s, p, 3, 44, 49), Repeated("71", 6));
    EXPECT_NE(s.RowText(p, 4).find(" Select a File "), std::string::npos);
  });
  script().Type("rock.dat").Enter();
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, s.ShownPage(), 3, 1, 26), "Current file: ROCK.DAT    ");
  });
  script().Type("8").Enter().Type("y");
  EXPECT_EQ(RunProgram(), 0);
}

TEST_F(LoadDataFileFlow, DoubleClickOverTheMenuLeavesNoReleaseForIt) {
  // The file list's last column lies over the main menu's item 4: the release of the double click
  // that accepts the file must not choose it again.
  WriteFile("notes.txt", "");
  script().Type("4").Enter();
  script().Click(13, 25).MousePress(13, 25);
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_NE(s.RowText(s.ShownPage(), 4).find(" Select a File "), std::string::npos);
  });
  script().MouseRelease(13, 25);
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, s.ShownPage(), 3, 1, 26), "Current file: ROCK.DAT    ");
    EXPECT_EQ(Text(s, s.ShownPage(), 3, 44, 50), "MAIN   ");
  });
  script().Type("8").Enter().Type("y");
  EXPECT_EQ(RunProgram(), 0);
}

}  // namespace
}  // namespace songbin::testing
