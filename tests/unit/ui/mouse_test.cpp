// The mouse interface: the one-time presence check, the driver's register contract and the
// positions in driver units.
#include "ui/mouse.h"

#include <gtest/gtest.h>

#include "platform/basic.h"
#include "support/flow_test.h"

namespace songbin::testing {
namespace {

class MouseTest : public FlowTest {
 protected:
  struct Poll {
    int vertical, horizontal, left, right;
  };
  Poll PollFrom(int vertical, int horizontal) {
    Poll p{vertical, horizontal, 99, 99};
    MousePoll(p.vertical, p.horizontal, p.left, p.right);
    return p;
  }
  void QueueButtons(int row, int col, unsigned buttons) {
    InputEvent event;
    event.kind = InputEvent::Kind::kMouse;
    event.row = row;
    event.col = col;
    event.buttons = buttons;
    machine().input.Push(event);
  }
};

TEST_F(MouseTest, WithoutADriverEveryOperationDoesNothing) {
  script().pointerPresent = false;
  QueueButtons(5, 5, 1);
  MouseShow();
  EXPECT_TRUE(MouseChecked);
  EXPECT_FALSE(MousePresent);
  EXPECT_FALSE(machine().pointer.Visible());
  for (int i = 0; i < 3; ++i) {
    const Poll p = PollFrom(123, 456);
    EXPECT_EQ(p.vertical, 123);
    EXPECT_EQ(p.horizontal, 456);
    EXPECT_EQ(p.left, 0);
    EXPECT_EQ(p.right, 0);
  }
  EXPECT_EQ(ButtonState, 0);
  EXPECT_EQ(machine().input.Pending().size(), 1u) << "no poll reached the pointer";
  MouseRegisters regs{3, 7, 8, 9};
  MouseDriver(regs);
  EXPECT_EQ(regs.ax, 3);
  EXPECT_EQ(regs.bx, 7);
  EXPECT_EQ(regs.cx, 8);
  EXPECT_EQ(regs.dx, 9);
}

TEST_F(MouseTest, PresenceIsCheckedOnceForTheWholeRun) {
  script().pointerPresent = false;
  MouseHide();
  script().pointerPresent = true;
  MouseShow();
  EXPECT_FALSE(machine().pointer.Visible()) << "a driver installed later is not used";

  ResetMouseState();
  MouseHide();
  EXPECT_TRUE(MousePresent);
  script().pointerPresent = false;
  MouseShow();
  EXPECT_TRUE(machine().pointer.Visible()) << "a driver removed later is still used";
}

TEST_F(MouseTest, DriverFunctionsHandTheRegistersBack) {
  MouseRegisters show{1, 0, 0, 0};
  MouseDriver(show);
  EXPECT_EQ(show.ax, 1) << "AX comes back non-zero: the driver is present";
  EXPECT_TRUE(MousePresent);
  EXPECT_TRUE(machine().pointer.Visible());
  MouseRegisters hide{2, 0, 0, 0};
  MouseDriver(hide);
  EXPECT_FALSE(machine().pointer.Visible());

  script().MousePress(23, 15);
  MouseRegisters poll{3, 0, 0, 0};
  MouseDriver(poll);
  EXPECT_EQ(poll.ax, 3);
  EXPECT_EQ(poll.bx, 1);
  EXPECT_EQ(poll.cx, 112);
  EXPECT_EQ(poll.dx, 176);
}

TEST_F(MouseTest, PositionsAreEightUnitsPerCellFromZero) {
  struct Case {
    int row, col, vertical, horizontal;
  };
  for (const Case& c : {Case{1, 1, 0, 0}, Case{23, 15, 176, 112}, Case{25, 80, 192, 632}}) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.col));
    script().MouseMove(c.row, c.col);
    const Poll p = PollFrom(-1, -1);
    EXPECT_EQ(p.vertical, c.vertical);
    EXPECT_EQ(p.horizontal, c.horizontal);
  }
}

TEST_F(MouseTest, ButtonsReportMinusOneWhileDownAndNoMiddleButton) {
  struct Case {
    unsigned buttons;
    int left, right;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{1, -1, 0}, Case{2, 0, -1}, Case{3, -1, -1},
                        Case{4, 0, 0}, Case{7, -1, -1}}) {
    SCOPED_TRACE(c.buttons);
    QueueButtons(3, 3, c.buttons);
    const Poll p = PollFrom(0, 0);
    EXPECT_EQ(p.left, c.left);
    EXPECT_EQ(p.right, c.right);
    EXPECT_EQ(ButtonState, c.buttons) << "the button word is kept between calls";
  }
}

TEST_F(MouseTest, APressAKeyReadTookIsStillSeenByTheNextPoll) {
  // A click reported as one press and one release straight after each other.
  script().MousePress(12, 30).MouseRelease(12, 30);
  EXPECT_EQ(InKey(), "") << "the key read meets the press";
  EXPECT_EQ(PollFrom(0, 0).left, -1);
  EXPECT_EQ(PollFrom(0, 0).left, 0);
}

TEST_F(MouseTest, ScreenNumbersFollowTheVideoModeTable) {
  struct Case {
    int videoMode, screen;
  };
  for (const Case& c :
       {Case{3, 0}, Case{4, 1}, Case{6, 2}, Case{13, 7}, Case{14, 8}, Case{15, 10}, Case{16, 9},
        Case{17, 11}, Case{18, 12}, Case{19, 13}, Case{2, 3}, Case{7, 3}, Case{1, 3}}) {
    EXPECT_EQ(ScreenNumberOfMode(c.videoMode), c.screen) << "mode " << c.videoMode;
  }
  EXPECT_EQ(QueryScreenMode(), 0) << "the program runs in the colour text mode";
}

}  // namespace
}  // namespace songbin::testing
