// The mouse: the one-time presence check, and the pointer polled in cells.
#include "ui/mouse.h"

#include <gtest/gtest.h>

#include "platform/basic.h"
#include "support/flow_test.h"

namespace songbin::testing {
namespace {

// Drives the mouse calls through the machine's input queue and the script's pointerPresent flag.
// The first mouse call settles whether a mouse exists, and later calls rely on that answer until
// ResetMouseState, so a test must set the flag before its first call.
class MouseTest : public FlowTest {
 protected:
  // buttons is a bit mask: 1 is left, 2 is right, and 3 is both.
  void QueueButtons(int row, int col, unsigned buttons) {
    InputEvent event;
    event.kind = InputEvent::Kind::kMouse;
    event.row = row;
    event.col = col;
    event.buttons = buttons;
    machine().input.Push(event);
  }
};

TEST_F(MouseTest, WithoutAMouseEveryOperationDoesNothing) {
  script().pointerPresent = false;
  // Gives the polls something to take, so that the count of one below shows they left the queue
  // alone.
  QueueButtons(5, 5, 1);
  MouseShow();
  EXPECT_TRUE(MouseChecked);
  EXPECT_FALSE(MousePresent);
  EXPECT_FALSE(machine().pointer.Visible());
  for (int i = 0; i < 3; ++i) {
    const MouseCell p = MousePoll();
    EXPECT_FALSE(p.left);
    EXPECT_FALSE(p.right);
  }
  EXPECT_EQ(machine().input.Pending().size(), 1u) << "no poll reached the pointer";
  // Has to return at once, since no release will ever arrive.
  WaitForLeftRelease();
}

TEST_F(MouseTest, PresenceIsCheckedOnceForTheWholeRun) {
  script().pointerPresent = false;
  // Hiding makes the presence check too, so "no mouse" is already settled when the flag changes.
  MouseHide();
  script().pointerPresent = true;
  MouseShow();
  EXPECT_FALSE(machine().pointer.Visible()) << "a mouse attached later is not used";

  // Forgets the answer, so the next call checks again and finds the mouse.
  ResetMouseState();
  MouseHide();
  EXPECT_TRUE(MousePresent);
  script().pointerPresent = false;
  MouseShow();
  EXPECT_TRUE(machine().pointer.Visible()) << "a mouse gone later is still used";
  MouseHide();
  EXPECT_FALSE(machine().pointer.Visible());
}

TEST_F(MouseTest, PollGivesTheCellAndTheLeftAndRightButtonsOnly) {
  struct Case {
    int row, col;
    unsigned buttons;
    bool left, right;
  };
  // Bit 4 is ignored: 4 alone reports no button, and 7 (1 + 2 + 4) reports the same as 3.
  for (const Case& c :
       {Case{1, 1, 0, false, false}, Case{23, 15, 1, true, false}, Case{25, 80, 2, false, true},
        Case{3, 3, 3, true, true}, Case{4, 4, 4, false, false}, Case{5, 5, 7, true, true}}) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col) + " buttons " +
                 std::to_string(c.buttons));
    QueueButtons(c.row, c.col, c.buttons);
    const MouseCell p = MousePoll();
    EXPECT_EQ(p.row, c.row);
    EXPECT_EQ(p.col, c.col);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.right, c.right);
  }
}

TEST_F(MouseTest, APressAKeyReadTookIsStillSeenByTheNextPoll) {
  // A click reported as one press and one release straight after each other.
  script().MousePress(12, 30).MouseRelease(12, 30);
  // The key read returns no key but passes the press on its way; the press must survive for one
  // poll, and the poll after it sees the release.
  EXPECT_EQ(InKey(), "") << "the key read meets the press";
  EXPECT_TRUE(MousePoll().left);
  EXPECT_FALSE(MousePoll().left);
}

}  // namespace
}  // namespace songbin::testing
