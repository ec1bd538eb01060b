// Start-up values of the shared state.
#include <gtest/gtest.h>

#include "shell/program.h"
#include "shell/shell_state.h"
#include "support/flow_test.h"
#include "ui/choice_dialog.h"
#include "ui/mouse.h"
#include "ui/popup_menu.h"

namespace songbin::testing {
namespace {

class ProgramStateTest : public FlowTest {};

TEST_F(ProgramStateTest, ResetPutsWidgetsAndStartDirectoryBack) {
  MenuChoice = 5;
  DialogLines[2] = "Quit?";
  DialogAnswer = "N";
  MouseChecked = MousePresent = true;
  // A directory of the proc file system, whose drive is its mount point.
  script().currentDirectory = "/proc/self/fd";
  ResetProgramState();
  EXPECT_EQ(MenuChoice, 0);
  for (const std::string& line : DialogLines) EXPECT_EQ(line, "");
  EXPECT_EQ(DialogAnswer, "");
  EXPECT_FALSE(MouseChecked);
  EXPECT_FALSE(MousePresent);
  EXPECT_EQ(StartDirectory, "/proc/self/fd");
  EXPECT_EQ(StartDrive, "/proc");
}

TEST_F(ProgramStateTest, ARunPutsBackTheMachineInstalledBeforeIt) {
  std::ostringstream err;
  // Nothing scripted: the menu waits for input that never comes, which ends the run.
  EXPECT_EQ(SongbinMain(script(), err), 1);
  EXPECT_EQ(InstalledMachine(), &machine());
  EXPECT_EQ(err.str().rfind("songbin: internal error: the script ran dry", 0), 0u) << err.str();
}

}  // namespace
}  // namespace songbin::testing
