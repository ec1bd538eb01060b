// The file-selection dialog on the scripted binding, over a real temporary tree: opening, typed
// names, patterns, directories and drives, the mouse, and the failures it answers with a beep or
// its drive message.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

#include "flows/screen_checks.h"
#include "storage/error.h"
#include "support/flow_test.h"
#include "ui/file_names.h"
#include "ui/getfile.h"

namespace songbin::testing {
namespace {

namespace fs = std::filesystem;

// Cells of the dialog on the 80 x 25 screen: the box covers rows 4 to 24, columns 8 to 73, and its
// client area starts at row 5, column 9.
constexpr int kTextRow = 7, kTextFirst = 24, kTextLast = 59;
constexpr int kFileFirstRow = 11, kFileFirst = 12, kFileLast = 25;
constexpr int kDirFirstRow = 13, kDirFirst = 29, kDirLast = 53;
constexpr int kOkRow = 7, kOkCol = 66;
constexpr int kCancelRow = 10, kCancelCol = 66;

std::string Trim(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// What the dialog shows, read from the screen.
struct Shown {
  std::string text, label, drive;
  std::vector<std::string> files, dirs;
};

Shown Read(const TextScreen& s) {
  const int p = s.ShownPage();
  Shown shown;
  shown.text = Trim(Text(s, p, kTextRow, kTextFirst, kTextLast));
  shown.label = Trim(Text(s, p, 9, 30, 60));
  shown.drive = Trim(Text(s, p, 13, 58, 69));
  for (int row = kFileFirstRow; row < kFileFirstRow + 12; ++row)
    if (auto name = Trim(Text(s, p, row, kFileFirst, kFileLast)); !name.empty())
      shown.files.push_back(name);
  for (int row = kDirFirstRow; row < kDirFirstRow + 10; ++row)
    if (auto name = Trim(Text(s, p, row, kDirFirst, kDirLast)); !name.empty())
      shown.dirs.push_back(name);
  return shown;
}

class GetfileFlow : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    here = fs::canonical(dir()).string();
    depth = static_cast<int>(PathAncestors(here).size());
    ASSERT_LE(depth, 8) << "the temporary directory is too deep for the rows these tests read";
    WriteFile("MUSIC1.DAT", "");
    WriteFile("rock.dat", "");
    WriteFile("notes.txt", "");
    WriteFile(".hidden", "");
    fs::create_directory(dir() / "sub");
    WriteFile("sub/inner.dat", "");
    current = "MUSIC1.DAT";
  }
  void Run() {
    RunOperation([&] { Getfile(current); });
  }
  // Checks what the dialog shows when it next waits.
  void Expect(std::function<void(const Shown&)> check) {
    script().Checkpoint([check](const TextScreen& s) { check(Read(s)); });
  }
  // The rows of a file and of a directory entry (the list's index), when none is scrolled away.
  int FileRow(int index) const { return kFileFirstRow + index; }
  int DirRow(int index) const { return kDirFirstRow + index; }

  std::string here;
  int depth = 0;  // the directory list's entries down to `here`: the root, its ancestors and itself
  std::string current;
};

TEST_F(GetfileFlow, OpensInTheCurrentDirectoryWithAllFilesAndThePattern) {
  script().Checkpoint([&](const TextScreen& s) {
    const int p = s.ShownPage();
    EXPECT_EQ(Text(s, p, 4, 8, 73).substr(0, 3), "╔");
    EXPECT_NE(s.RowText(p, 4).find(" Select a File "), std::string::npos);
    EXPECT_EQ(Text(s, p, 24, 73, 73), "╝");
    EXPECT_EQ(Text(s, p, 7, 12, 20), "Filename:");
    EXPECT_EQ(Text(s, p, 9, 12, 17), "Files:");
    EXPECT_EQ(Text(s, p, 11, 30, 41), "Directories:");
    EXPECT_EQ(Text(s, p, 12, 58, 64), "Drives:");
    EXPECT_EQ(Text(s, p, 7, 66, 67), "OK");
    EXPECT_EQ(Text(s, p, 10, 64, 69), "Cancel");
    const Shown shown = Read(s);
    EXPECT_EQ(shown.text, "*.*");
    EXPECT_EQ(shown.label, ShortenedPathLabel(here));
    EXPECT_EQ(shown.files, (std::vector<std::string>{"MUSIC1.DAT", "notes.txt", "rock.dat"}));
    ASSERT_EQ(shown.dirs.size(), static_cast<std::size_t>(depth + 1));
    EXPECT_EQ(shown.dirs[0], "/");
    EXPECT_EQ(shown.dirs[static_cast<std::size_t>(depth - 1)],
              std::string(static_cast<std::size_t>(depth - 1), ' ') + LastComponent(here));
    EXPECT_EQ(shown.dirs.back(), std::string(static_cast<std::size_t>(depth), ' ') + "sub");
    EXPECT_EQ(NameSource, NameFrom::kPattern);
    EXPECT_EQ(FileChosen, 0);
  });
  script().Esc();
  Run();
  EXPECT_EQ(FileChosen, 0);
  EXPECT_EQ(current, "MUSIC1.DAT");
}

// Names are listed without regard to case; between two that differ only in case, the bytes decide.
TEST_F(GetfileFlow, FilesAreListedWithoutRegardToCaseAndTiesByTheirBytes) {
  WriteFile("ROCK.DAT", "");
  WriteFile("Notes.txt", "");
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Read(s).files, (std::vector<std::string>{"MUSIC1.DAT", "Notes.txt", "notes.txt",
                                                       "ROCK.DAT", "rock.dat"}));
  });
  script().Esc();
  Run();
}

TEST_F(GetfileFlow, StartsInTheDirectoryOfTheCurrentFileAndShortensALongPath) {
  const std::string deep = here + "/a-rather-long-name";
  ASSERT_GT(deep.size(), 30u);
  fs::create_directory(deep);
  WriteFile("a-rather-long-name/deep.dat", "");
  current = deep + "/MUSIC1.DAT";
  Expect([&](const Shown& shown) {
    EXPECT_EQ(shown.label, "/.../a-rather-long-name");
    EXPECT_EQ(shown.files, std::vector<std::string>{"deep.dat"});
    EXPECT_EQ(shown.text, "*.*");
  });
  script().Esc();
  Run();
}

TEST_F(GetfileFlow, DirectoryOfTheCurrentFileThatIsGoneStartsInTheCurrentDirectory) {
  current = here + "/gone/MUSIC1.DAT";
  Expect([&](const Shown& shown) {
    EXPECT_EQ(shown.label, ShortenedPathLabel(here));
    EXPECT_EQ(shown.files.size(), 3u);
  });
  script().Esc();
  Run();
  EXPECT_EQ(current, here + "/gone/MUSIC1.DAT");
}

TEST_F(GetfileFlow, TypedNameOfAFileIsAcceptedWithoutRegardToCase) {
  script().Type("rock.da");
  Expect([](const Shown& shown) { EXPECT_EQ(shown.text, "ROCK.DA"); });  // typed in upper case
  script().Type("t").Enter();
  Run();
  EXPECT_EQ(FileChosen, -1);
  EXPECT_EQ(current, here + "/rock.dat");
}

TEST_F(GetfileFlow, ExactNameWinsWhereTwoDifferOnlyInCase) {
  WriteFile("ROCK.DAT", "");
  script().Type("rock.dat").Enter();
  Run();
  EXPECT_EQ(current, here + "/ROCK.DAT");
}

TEST_F(GetfileFlow, MissingNameBecomesThePatternAndTheDialogStays) {
  script().Type("nofile.dat").Enter();
  Expect([](const Shown& shown) {
    EXPECT_TRUE(shown.files.empty());
    EXPECT_EQ(shown.text, "NOFILE.DAT");
  });
  script().Esc();
  Run();
  EXPECT_EQ(FileChosen, 0);
  EXPECT_EQ(script().bells, 0);
}

// Names with blanks are typed as they are (blanks at the ends dropped); one that names no file
// leaves the list as it was, with a beep.
TEST_F(GetfileFlow, ATypedNameWithBlanksOpensThatFile) {
  WriteFile("with space.dat", "");
  script().Type("  with space.dat ").Enter();
  Run();
  EXPECT_EQ(FileChosen, -1);
  EXPECT_EQ(current, here + "/with space.dat");

  script().Type("no such.dat").Enter();
  Expect([](const Shown& shown) {
    const std::vector<std::string> all = {"MUSIC1.DAT", "notes.txt", "rock.dat", "with space.dat"};
    EXPECT_EQ(shown.files, all);
    EXPECT_EQ(shown.text, "NO SUCH.DAT");
  });
  script().Esc();
  Run();
  EXPECT_EQ(FileChosen, 0);
  EXPECT_EQ(script().bells, 1);
}

// A name that is not UTF-8 shows each broken byte as one "?" and loses nothing else; picking it
// opens the file of exactly that name.
TEST_F(GetfileFlow, ANameThatIsNotUtf8ShowsEachBrokenByteAsOneQuestionMark) {
  WriteFile("latin\xE9.dat", "");
  Expect([](const Shown& shown) {
    const std::vector<std::string> all = {"latin?.dat", "MUSIC1.DAT", "notes.txt", "rock.dat"};
    EXPECT_EQ(shown.files, all);
  });
  script().Click(FileRow(0), kFileFirst).Enter();
  Run();
  EXPECT_EQ(FileChosen, -1);
  EXPECT_EQ(current, here + "/latin\xE9.dat");
}

TEST_F(GetfileFlow, PatternShowsOnlyMatchingFilesAndIsKeptIntoSubdirectories) {
  script().Type("*.dat").Enter();
  Expect([](const Shown& shown) {
    EXPECT_EQ(shown.files, (std::vector<std::string>{"MUSIC1.DAT", "rock.dat"}));
    EXPECT_EQ(shown.text, "*.DAT");
    EXPECT_EQ(NameSource, NameFrom::kTyped);  // still the typed text
  });
  script().Type("sub").Enter();  // the next name replaces the text
  Expect([&](const Shown& shown) {
    EXPECT_EQ(shown.label, ShortenedPathLabel(here + "/sub"));
    EXPECT_EQ(shown.files, std::vector<std::string>{"inner.dat"});
    EXPECT_EQ(shown.text, "*.DAT");  // the pattern, put back
    EXPECT_EQ(shown.dirs.back(), std::string(static_cast<std::size_t>(depth), ' ') + "sub");
    EXPECT_EQ(NameSource, NameFrom::kPattern);
  });
  script().Type("..").Enter();
  Expect([&](const Shown& shown) {
    EXPECT_EQ(shown.label, ShortenedPathLabel(here));
    EXPECT_EQ(shown.files, (std::vector<std::string>{"MUSIC1.DAT", "rock.dat"}));
  });
  script().Esc();
  Run();
  EXPECT_EQ(script().bells, 0);
}

TEST_F(GetfileFlow, PathInAMissingDirectoryOnlyBeeps) {
  script().Type("nothere/x.dat").Enter();
  Expect([&](const Shown& shown) {
    EXPECT_EQ(shown.label, ShortenedPathLabel(here));
    EXPECT_EQ(shown.files.size(), 3u);
    EXPECT_EQ(shown.text, "NOTHERE/X.DAT");
  });
  script().Esc();
  Run();
  EXPECT_EQ(script().bells, 1);
  EXPECT_EQ(FileChosen, 0);
}

TEST_F(GetfileFlow, ClickOnAFileThenOkAcceptsIt) {
  script().Click(FileRow(2), 15);
  Expect([](const Shown& shown) {
    EXPECT_EQ(shown.text, "rock.dat");
    EXPECT_EQ(NameSource, NameFrom::kFileList);
  });
  script().Click(kOkRow, kOkCol);
  Run();
  EXPECT_EQ(FileChosen, -1);
  EXPECT_EQ(current, here + "/rock.dat");
}

TEST_F(GetfileFlow, ClickOnAFileThenADirectoryThenOkOpensTheDirectory) {
  script().Click(FileRow(2), 15);
  script().Click(DirRow(depth), 35);  // "sub": a single click only moves the highlight
  Expect([&](const Shown& shown) {
    EXPECT_EQ(NameSource, NameFrom::kPattern);
    EXPECT_EQ(shown.label, ShortenedPathLabel(here));
  });
  script().Click(kOkRow, kOkCol);
  Expect([&](const Shown& shown) {
    EXPECT_EQ(shown.label, ShortenedPathLabel(here + "/sub"));
    EXPECT_EQ(shown.files, std::vector<std::string>{"inner.dat"});
    EXPECT_EQ(shown.text, "*.*");
  });
  script().Click(kCancelRow, kCancelCol);
  Run();
  EXPECT_EQ(FileChosen, 0);
}

TEST_F(GetfileFlow, DoubleClickOnAFileAcceptsItAndOnADirectoryOpensIt) {
  script().Click(DirRow(depth), 35).Click(DirRow(depth), 35);
  Expect(
      [&](const Shown& shown) { EXPECT_EQ(shown.files, std::vector<std::string>{"inner.dat"}); });
  // Two clicks more than half a second apart are two clicks.
  script().Click(FileRow(0), 15).Advance(600).Click(FileRow(0), 15);
  Expect([](const Shown& shown) { EXPECT_EQ(shown.text, "inner.dat"); });
  script().Click(FileRow(0), 15);
  Run();
  EXPECT_EQ(FileChosen, -1);
  EXPECT_EQ(current, here + "/sub/inner.dat");
}

TEST_F(GetfileFlow, KeyboardAloneMovesThroughTheControlsAndPicksAFile) {
  // Tab to the file list; the arrows pick a file (its name in the text box); Enter is OK.
  script().Key("\t").Down().Down();
  Expect([](const Shown& shown) { EXPECT_EQ(shown.text, "notes.txt"); });
  // Shift-Tab back to the text box, Tab Tab to the directory list: Down highlights "sub", Enter
  // opens it.
  script().Extended(keys::kScanBackTab).Key("\t").Key("\t").Down().Enter();
  Expect([&](const Shown& shown) { EXPECT_EQ(shown.label, ShortenedPathLabel(here + "/sub")); });
  // The focus stays in Dir1: Shift-Tab to the file list, Down picks the file, Enter accepts it.
  script().Extended(keys::kScanBackTab).Down().Enter();
  Run();
  EXPECT_EQ(FileChosen, -1);
  EXPECT_EQ(current, here + "/sub/inner.dat");
}

TEST_F(GetfileFlow, TabOrderRunsThroughTheSixControlsAndBack) {
  // Name box, file list, directory list, drive list, OK, Cancel: five Tabs reach Cancel, which
  // Space presses.
  script().Key("\t").Key("\t").Key("\t").Key("\t").Key("\t").Key(" ");
  Run();
  EXPECT_EQ(FileChosen, 0);
  // Six Tabs come back to the name box, whose text is then selected: what is typed replaces it.
  script().Key("\t").Key("\t").Key("\t").Key("\t").Key("\t").Key("\t").Type("rock.dat");
  script().Enter();
  Run();
  EXPECT_EQ(FileChosen, -1);
  EXPECT_EQ(current, here + "/rock.dat");
}

TEST_F(GetfileFlow, DriveListOpensUnderAClickAndAClickChoosesADrive) {
  fs::create_directory(dir() / "usb");
  WriteFile("usb/songs.dat", "");
  script().mountPoints = {"/", here + "/usb"};
  script().Click(13, 60);  // opens the list below the box: its items on rows 15 and 16
  script().Checkpoint([&](const TextScreen& s) {
    // As wide as the mount point, which shows whole.
    EXPECT_NE(s.RowText(s.ShownPage(), 16).find("│" + here + "/usb│"), std::string::npos);
  });
  script().Click(16, 62);
  Expect([&](const Shown& shown) {
    EXPECT_EQ(shown.label, ShortenedPathLabel(here + "/usb"));
    EXPECT_EQ(shown.files, std::vector<std::string>{"songs.dat"});
  });
  script().Esc();
  Run();
}

// A list wider than the dialog gives back the screen it covered beyond the dialog when it shuts.
TEST_F(GetfileFlow, DriveListWiderThanTheDialogLeavesNothingBehindWhenItShuts) {
  const std::string wide = here + "/" + std::string(41, 'w');
  fs::create_directory(wide);
  script().mountPoints = {"/", wide};
  const auto outside = [](const TextScreen& s, int row) {
    return Text(s, s.ShownPage(), row, 74, 80);
  };
  script().Click(13, 60);
  script().Checkpoint([&](const TextScreen& s) {
    EXPECT_NE(outside(s, 16), std::string(7, ' ')) << "the open list reaches past the dialog";
  });
  script().Esc();  // shuts the list; the dialog stays
  script().Checkpoint([&](const TextScreen& s) {
    for (int row = 14; row <= 18; ++row) {
      EXPECT_EQ(outside(s, row), std::string(7, ' ')) << "row " << row;
      EXPECT_EQ(Colours(s, s.ShownPage(), row, 74, 80), Repeated("70", 7)) << "row " << row;
    }
  });
  script().Esc();
  Run();
  EXPECT_EQ(FileChosen, 0);
}

// The pattern put back after a long typed directory shows from its first character.
TEST_F(GetfileFlow, PatternPutBackAfterALongTypedDirectoryShowsWhole) {
  const std::string name(40, 'd');
  fs::create_directory(dir() / name);
  script().Type(name).Enter();
  Expect([](const Shown& shown) { EXPECT_EQ(shown.text, "*.*"); });
  script().Esc();
  Run();
}

TEST_F(GetfileFlow, DriveListHoldsTheMountsAndChangesDirectory) {
  fs::create_directory(dir() / "usb");
  WriteFile("usb/songs.dat", "");
  script().mountPoints = {"/", here + "/usb"};
  Expect([](const Shown& shown) { EXPECT_EQ(shown.drive, "/"); });
  // Tab to the drive list (name box, file list, directory list, drive list); Down chooses the next
  // drive.
  script().Key("\t").Key("\t").Key("\t").Down();
  Expect([&](const Shown& shown) {
    EXPECT_EQ(shown.label, ShortenedPathLabel(here + "/usb"));
    EXPECT_EQ(shown.files, std::vector<std::string>{"songs.dat"});
    EXPECT_EQ(shown.text, "*.*");
    EXPECT_EQ(NameSource, NameFrom::kPattern);
  });
  // Back in the text box, a directory on the first drive sets the drive list back to it.
  script()
      .Extended(keys::kScanBackTab)
      .Extended(keys::kScanBackTab)
      .Extended(keys::kScanBackTab)
      .Type("/")
      .Enter();
  Expect([](const Shown& shown) {
    EXPECT_EQ(shown.drive, "/");
    EXPECT_EQ(shown.label, "/");
  });
  script().Esc();
  Run();
}

TEST_F(GetfileFlow, DriveThatCannotBeReadShowsItsMessageAndChangesNothing) {
  fs::create_directory(dir() / "usb");
  script().mountPoints = {"/", here + "/usb"};
  script().faults.Fail(IoCall::kList, codes::kDiskNotReady, 1, "/usb");
  script().Key("\t").Key("\t").Key("\t").Down();
  script().Checkpoint([&](const TextScreen& s) {
    const std::string shown = s.PageText(s.ShownPage());
    EXPECT_NE(shown.find(" Error! "), std::string::npos);
    EXPECT_NE(shown.find("Error accessing Drive " + here + "/usb"), std::string::npos);
  });
  script().Enter();  // the message box's OK
  Expect([&](const Shown& shown) {
    EXPECT_EQ(shown.label, ShortenedPathLabel(here));
    EXPECT_EQ(shown.drive, "/");
    EXPECT_EQ(shown.files.size(), 3u);
    EXPECT_EQ(NameSource, NameFrom::kPattern);
  });
  // Refused access is passed over without a message.
  script().faults.Fail(IoCall::kList, codes::kPermissionDenied, 1, "/usb");
  script().Down();
  script().Checkpoint([&](const TextScreen& s) {
    EXPECT_EQ(s.PageText(s.ShownPage()).find("Error accessing"), std::string::npos);
    EXPECT_EQ(Read(s).label, ShortenedPathLabel(here));
  });
  script().Esc();
  Run();
  EXPECT_EQ(FileChosen, 0);
}

}  // namespace
}  // namespace songbin::testing
