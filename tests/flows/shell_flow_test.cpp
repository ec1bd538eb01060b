// "SHELL to DOS": the command interpreter under "Type 'EXIT' to return to Program", the start-up
// drive and directory made current again afterwards, and the failures that end the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "flows/screen_checks.h"
#include "shell/shell_state.h"
#include "storage/error.h"
#include "support/flow_test.h"
#include "support/record_bytes.h"
#include "support/temp_dir.h"

namespace songbin::testing {
namespace {

namespace fs = std::filesystem;

// The helpers only queue keys: nothing is played until RunProgram, so the order of calls in a test
// is the order of input. Callbacks such as shellSession must therefore be set before RunProgram
// too.
class ShellFlow : public FlowTest {
 protected:
  void PickShell() { script().Type("6").Enter(); }
  void QuitByKeys() { script().Type("8").Enter().Type("y"); }
};

TEST_F(ShellFlow, InterpreterRunsUnderItsLineOnAClearedScreenAndTheMainScreenComesBackWhole) {
  std::string menuBefore, menuAfter;
  ScreenRows handedOver;
  int handedOverRow = 0, handedOverCol = 0;
  std::string handedOverColours;
  // Queued ahead of the menu keys, so it captures page 1 before the shell is picked; the later
  // checkpoint captures it again for comparison.
  script().Checkpoint([&](const TextScreen& s) { menuBefore = s.PageText(1); });
  PickShell();
  // Runs in place of an interactive shell. It is handed no screen, so it reads the last one shown,
  // which is what the interpreter would start on.
  script().shellSession = [&] {
    const TextScreen& s = *script().lastScreen;
    for (int row = 1; row <= kScreenRows; ++row)
      handedOver[row - 1] = s.RowText(s.ShownPage(), row);
    handedOverRow = s.CursorRowOf(s.ShownPage());
    handedOverCol = s.CursorColOf(s.ShownPage());
    for (int row = 1; row <= kScreenRows; ++row)
      handedOverColours += s.RowColours(s.ShownPage(), row);
  };
  // Sits between the shell pick and the quit keys, so it is reached once the shell has ended and
  // the main screen is back.
  script().Checkpoint([&](const TextScreen& s) {
    menuAfter = s.PageText(1);
    EXPECT_EQ(Text(s, 0, 3, 30, 50), "Current mode: MAIN   ");
    EXPECT_FALSE(s.CursorVisible());
  });
  QuitByKeys();
  EXPECT_EQ(RunProgram(), 0);

  EXPECT_EQ(script().shellRuns, 1);
  ScreenRows expected;
  expected.fill(std::string(80, ' '));
  // The line has 32 characters, and 48 spaces fill the row to 80.
  expected[0] = "Type 'EXIT' to return to Program" + std::string(48, ' ');
  for (int row = 1; row <= kScreenRows; ++row)
    EXPECT_EQ(handedOver[row - 1], expected[row - 1]) << "row " << row;
  // One "70" for each of the 80 x 25 cells, so a cell left in the menu's colours fails the
  // comparison.
  EXPECT_EQ(handedOverColours, Repeated("70", 80 * 25)) << "cleared in light grey on black";
  EXPECT_EQ(handedOverRow, 2);
  EXPECT_EQ(handedOverCol, 1);
  EXPECT_EQ(menuAfter, menuBefore);
}

TEST_F(ShellFlow, AfterCdElsewhereTheProgramStillUsesTheDataFileOfItsStartDirectory) {
  TempDir elsewhere("songbin-elsewhere");
  const fs::path start = fs::current_path();
  // This moves the test process itself, so the program has to come back before it next opens the
  // data file.
  script().shellSession = [&] { fs::current_path(elsewhere.path()); };
  PickShell();
  script().Type("1").Enter();  // ADD to Database
  for (const char* field : {"Abbey Road", "The Beatles", "1969", "Rock", "LP", "12.50"})
    script().Type(field).Enter();
  script().Enter().Type("y");
  QuitByKeys();
  EXPECT_EQ(RunProgram(), 0);

  EXPECT_EQ(fs::current_path(), start);
  EXPECT_EQ(ReadFile("MUSIC1.DAT"),
            RecordBytes("Abbey Road", "The Beatles", "1969", "Rock", "LP", "12.50"));
  EXPECT_FALSE(fs::exists(elsewhere.path() / "MUSIC1.DAT"));
  // The whole list is compared, so an extra, missing or swapped change fails.
  const std::vector<std::string> changes = {StartDrive, StartDirectory};
  EXPECT_EQ(script().directoryChanges, changes) << "the drive first, then the directory";
  EXPECT_EQ(StartDirectory, start.string());
}

// A SHELL that cannot be started must not close the database: /bin/sh starts instead, and the
// line under the hand-over text says why.
class ShellStandIn : public ShellFlow {
 protected:
  // Scripts a start failure with the given code for shell; /bin/sh has no entry in shellFailures
  // and so starts. The notice must fit in 80 characters, because the padding is computed as 80
  // minus its size: a 70-character notice gets 10 spaces.
  void Expect(const std::string& shell, ErrorCode code, const std::string& notice) {
    script().userShell = shell;
    script().shellFailures[shell] = code;
    std::string line1, line2;
    int cursorRow = 0;
    // If no shell session ran, both lines would stay empty and the row 0, failing the checks
    // below.
    script().shellSession = [&] {
      const TextScreen& s = *script().lastScreen;
      line1 = s.RowText(s.ShownPage(), 1);
      line2 = s.RowText(s.ShownPage(), 2);
      cursorRow = s.CursorRowOf(s.ShownPage());
    };
    PickShell();
    QuitByKeys();
    EXPECT_EQ(RunProgram(), 0) << fatalReport();
    const std::vector<std::string> started = {shell, "/bin/sh"};
    EXPECT_EQ(script().shellsStarted, started);
    EXPECT_EQ(line1, "Type 'EXIT' to return to Program" + std::string(48, ' '));
    EXPECT_EQ(line2, notice + std::string(80 - notice.size(), ' '));
    // One row lower than without a notice, which takes row 2.
    EXPECT_EQ(cursorRow, 3);
    const std::vector<std::string> changes = {StartDrive, StartDirectory};
    EXPECT_EQ(script().directoryChanges, changes);
  }
};

TEST_F(ShellStandIn, AShellThatDoesNotExist) {
  Expect("/nonexistent/shell", codes::kPathNotFound,
         "/nonexistent/shell cannot be started (Path not found); /bin/sh instead");
}

// The error comes from the scripted code, which must match the wording in the notice.
TEST_F(ShellStandIn, AShellThatIsADirectory) {
  Expect("/tmp", codes::kPermissionDenied,
         "/tmp cannot be started (Permission denied); /bin/sh instead");
}

// When /bin/sh itself cannot start there is nothing left to stand in: the fatal report.
TEST_F(ShellFlow, ABinShThatCannotStartEndsWithTheFatalReport) {
  script().userShell = "/bin/zsh-missing";
  script().shellFailures["/bin/zsh-missing"] = codes::kPathNotFound;
  // With the fallback failing as well, no session runs and the program ends by itself, so no quit
  // keys are queued.
  script().shellFailures["/bin/sh"] = codes::kPathNotFound;
  PickShell();
  EXPECT_EQ(RunProgram(), 1);
  EXPECT_EQ(fatalReport(), "songbin: Path not found (error 76) while starting the shell /bin/sh\n");
  EXPECT_TRUE(script().directoryChanges.empty());
}

TEST_F(ShellFlow, AStartDirectoryGoneWhenTheShellEndsEndsWithTheFatalReport) {
  const fs::path start = fs::current_path();
  const fs::path moved = start.string() + "-moved";
  // Renamed during the session, so the directory is there at start-up and gone when the program
  // tries to return to it.
  script().shellSession = [&] { fs::rename(start, moved); };
  PickShell();
  const int status = RunProgram();
  // The name is put back before the checks, so the test directory is in place again for whatever
  // follows.
  fs::rename(moved, start);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(fatalReport(), "songbin: Path not found (error 76) while making " + start.string() +
                               " the current directory\n");
}

}  // namespace
}  // namespace songbin::testing
