// The input box and the message box on their own: what they show, what they return, and the
// screen they give back.
#include <gtest/gtest.h>

#include "flows/screen_checks.h"
#include "support/flow_test.h"
#include "ui/forms/input_box.h"
#include "ui/forms/message_box.h"

namespace songbin::testing {
namespace {

// Runs both boxes from scripted input: the keys, clicks and checkpoints are queued first, then the
// box runs and uses them up. A checkpoint queued ahead of the typing sees the box while it is
// still untouched. The page saved before the run must come back unchanged afterwards.
class InputBoxTest : public FlowTest {
 protected:
  std::string Ask() {
    // A value no case expects, so a box that never ran can't pass for one that was cancelled.
    std::string answer = "not run";
    RunOperation([&] {
      // Each \r starts a new prompt row, and two in a row leave an empty one.
      answer = InputBox("Please input valid NEW\rDOS filename:\r\r[ENTER] alone to cancel",
                        "Create New File");
    });
    return answer;
  }
};

TEST_F(InputBoxTest, ShowsTitlePromptLinesFieldAndButtonsCentred) {
  DrawBackdrop();
  const TextScreen::Page before = screen().GetPage(0);
  script().Checkpoint([](const TextScreen& s) {
    const int p = s.ShownPage();
    const ScreenRows box = {
        "╔═══════════════ Create New File ════════════════╗",
        "║  Please input valid NEW                        ║",
        "║  DOS filename:                                 ║",
        "║                                                ║",
        "║  [ENTER] alone to cancel                       ║",
        "║  ┌──────────────────────────────────────────┐  ║",
        "║  │                                          │  ║",
        "║  └──────────────────────────────────────────┘  ║",
        "║             ╔════════╗  ┌────────┐             ║",
        "║             ║   OK   ║  │ Cancel │             ║",
        "║             ╚════════╝  └────────┘             ║",
        "╚════════════════════════════════════════════════╝",
    };
    // Twelve rows of 50 columns, at rows 7 to 18 and columns 16 to 65, leave 15 columns free on
    // either side of an 80-column screen.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Text(s, p, 7 + i, 16, 65), box[i]) << "row " << 7 + i;
    EXPECT_EQ(s.CursorRowOf(p), 13);
    // The box starts at column 16; its frame, two blanks and the field's own frame come first, so
    // the field's first cell is column 20.
    EXPECT_EQ(s.CursorColOf(p), 20);
  });
  script().Type(" rock.dat").Enter();
  EXPECT_EQ(Ask(), " rock.dat");  // as typed
  EXPECT_EQ(screen().GetPage(0), before);
}

TEST_F(InputBoxTest, CancelGivesAnEmptyText) {
  script().Type("abc").Esc();
  EXPECT_EQ(Ask(), "");
  // Column 42 is the left frame of Cancel, so the frame counts as part of the button.
  script().Type("abc").Click(16, 42);  // Cancel
  EXPECT_EQ(Ask(), "");
  script().Type("abc").Click(16, 32);  // OK
  EXPECT_EQ(Ask(), "abc");
  // Enter on an empty field gives the same empty text as Cancel, so a caller can't tell the two
  // apart.
  script().Enter();
  EXPECT_EQ(Ask(), "");
}

TEST_F(InputBoxTest, MessageBoxShowsTitleTextAndOneOkButton) {
  DrawBackdrop();
  const TextScreen::Page before = screen().GetPage(0);
  script().Checkpoint([](const TextScreen& s) {
    const int p = s.ShownPage();
    EXPECT_EQ(Text(s, p, 10, 25, 56), "╔═══════════ Error! ═══════════╗");
    EXPECT_EQ(Text(s, p, 12, 25, 56), "║  Error accessing Drive /mnt  ║");
    EXPECT_EQ(Text(s, p, 14, 25, 56), "║           ║  OK  ║           ║");
    EXPECT_EQ(Text(s, p, 16, 25, 56), "╚══════════════════════════════╝");
  });
  script().Enter();
  RunOperation([] { MessageBox("Error accessing Drive /mnt", "Error!"); });
  EXPECT_EQ(screen().GetPage(0), before);
  script().Click(14, 40);
  RunOperation([] { MessageBox("Error accessing Drive /mnt", "Error!"); });
  // Nothing is left in the script, so the click was used up by the second box.
  EXPECT_TRUE(script().ScriptEmpty());
}

}  // namespace
}  // namespace songbin::testing
