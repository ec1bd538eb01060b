// Push buttons: the cells a raised and a pressed button occupy, their colours and the waits.
#include "ui/button.h"

#include <gtest/gtest.h>

#include "flows/screen_checks.h"
#include "support/flow_test.h"
#include "ui/mouse.h"

namespace songbin::testing {
namespace {

// The browser's raised look, and the message dialog's pressed look on black.
ButtonOptions BarLook(PressState press, WaitMode wait) {
  return {.back = kBlack,
          .face = kBlue,
          .text = kLightGrey,
          .shadow = kDarkGrey,
          .press = press,
          .wait = wait};
}
ButtonOptions PressedLook(PressState press, WaitMode wait) {
  return {.back = kBlack,
          .face = kLightGrey,
          .text = kYellow,
          .shadow = kBlack,
          .press = press,
          .wait = wait};
}

class ButtonTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    DrawBackdrop();
    // Taken after the backdrop is drawn and before any button, so every later difference comes
    // from the button.
    before_ = screen().GetPage(0);
  }
  // Every cell outside the button's footprint (row, column..column+W; row+1,
  // column+1..column+W) is as the backdrop left it.
  void ExpectOnlyFootprintTouched(int row, int column, int width) {
    // Screen rows and columns count from 1 but the saved page is indexed from 0, hence the r - 1
    // and c - 1 below.
    for (int r = 1; r <= kScreenRows; ++r)
      for (int c = 1; c <= kScreenCols; ++c) {
        // Width is the caption plus four cells, and one more column is taken by the side shadow or
        // the shift to the right. For row 17, column 1, width 10 that is columns 1 to 11 on row 17
        // and 2 to 11 on row 18; the cell below the left edge must stay untouched.
        const bool inside = (r == row && c >= column && c <= column + width) ||
                            (r == row + 1 && c >= column + 1 && c <= column + width);
        if (!inside) {
          EXPECT_EQ(screen().At(0, r, c), before_[r - 1][c - 1]) << r << "," << c;
        }
      }
  }
  std::int64_t Now() { return script().MonotonicMs(); }
  TextScreen::Page before_;
};

TEST_F(ButtonTest, RaisedButtonHasFaceSideShadowAndBottomShadow) {
  DrawButton(17, 1, "[N]ext", BarLook(PressState::kRaised, WaitMode::kPause));
  EXPECT_EQ(Text(screen(), 0, 17, 1, 11), "◄ [N]ext ►▄");
  // Each cell gives two hex digits, foreground then background: ten face cells of light grey on
  // blue, then the side shadow in dark grey on black.
  EXPECT_EQ(Colours(screen(), 0, 17, 1, 11), Repeated("71", 10) + "80");
  EXPECT_EQ(Text(screen(), 0, 18, 2, 11), "▀▀▀▀▀▀▀▀▀▀");
  EXPECT_EQ(Colours(screen(), 0, 18, 2, 11), Repeated("80", 10));
  ExpectOnlyFootprintTouched(17, 1, 10);
  EXPECT_EQ(screen().Foreground(), 7);
  EXPECT_EQ(screen().Background(), 1);
  EXPECT_EQ(screen().CursorRow(), 17);
  // The cursor ends just past the face, which fills columns 1 to 10. The pressed button's face is
  // one column further right, so there it ends at 12.
  EXPECT_EQ(screen().CursorCol(), 11);
}

TEST_F(ButtonTest, PressedButtonMovesRightWithoutShadow) {
  DrawButton(17, 1, "[N]ext", BarLook(PressState::kPressed, WaitMode::kNoWait));
  EXPECT_EQ(Text(screen(), 0, 17, 1, 11), "█◄ [N]ext ►");
  // A full block shows only its foreground, so that is what is checked. Black is the look's back
  // colour, while its shadow is dark grey, so this also proves that no shadow is painted.
  EXPECT_EQ(screen().At(0, 17, 1).fg, 0);
  EXPECT_EQ(Colours(screen(), 0, 17, 2, 11), Repeated("71", 10));
  EXPECT_EQ(Text(screen(), 0, 18, 2, 11), "██████████");
  for (int col = 2; col <= 11; ++col) EXPECT_EQ(screen().At(0, 18, col).fg, 0);
  ExpectOnlyFootprintTouched(17, 1, 10);
  EXPECT_EQ(screen().CursorCol(), 12);
}

TEST_F(ButtonTest, PressThenRaiseRestoresTheRaisedLook) {
  DrawButton(5, 30, "[Y]es",
             {.back = kCyan,
              .face = kDarkGrey,
              .text = kLightGrey,
              .shadow = kDarkGrey,
              .press = PressState::kRaised,
              .wait = WaitMode::kPause});
  // The reference is the first raised drawing, not the backdrop. The pressed face covers columns
  // 31 to 39, so the last drawing has to repaint column 30 and turn column 39 back into shadow.
  const TextScreen::Page raised = screen().GetPage(0);
  DrawButton(5, 30, "[Y]es",
             {.back = kCyan,
              .face = kLightGrey,
              .text = kYellow,
              .shadow = kBlack,
              .press = PressState::kPressed,
              .wait = WaitMode::kNoWait});
  DrawButton(5, 30, "[Y]es",
             {.back = kCyan,
              .face = kDarkGrey,
              .text = kLightGrey,
              .shadow = kDarkGrey,
              .press = PressState::kRaised,
              .wait = WaitMode::kPause});
  EXPECT_EQ(screen().GetPage(0), raised);
}

TEST_F(ButtonTest, EmptyCaptionIsFourCellsWide) {
  DrawButton(3, 10, "", BarLook(PressState::kRaised, WaitMode::kPause));
  // The two arrows and the blank beside each remain without a caption: face in columns 10 to 13,
  // side shadow in 14.
  EXPECT_EQ(Text(screen(), 0, 3, 10, 14), "◄  ►▄");
  EXPECT_EQ(Text(screen(), 0, 4, 11, 14), "▀▀▀▀");
  ExpectOnlyFootprintTouched(3, 10, 4);
}

TEST_F(ButtonTest, WaitsFollowPressStateAndWaitMode) {
  struct Case {
    PressState press;
    WaitMode wait;
    bool pauses;
  };
  using enum PressState;
  using enum WaitMode;
  // A raised button returns at once whatever the wait mode; the mode counts only when the drawing
  // ends pressed. Waiting for the release needs mouse input and has its own test.
  for (const Case& c :
       {Case{kRaised, kPause, false}, Case{kRaised, kLeftRelease, false},
        Case{kPressed, kPause, true}, Case{kPressed, kNoWait, false},
        Case{kRaisedThenPressed, kPause, true}, Case{kRaisedThenPressed, kNoWait, false}}) {
    SCOPED_TRACE("press " + std::to_string(static_cast<int>(c.press)) + " wait " +
                 std::to_string(static_cast<int>(c.wait)));
    // Read afresh for each case, since the pauses of earlier cases have already moved the clock
    // on.
    const std::int64_t start = Now();
    RunOperation([&] { DrawButton(10, 10, "OK", BarLook(c.press, c.wait)); });
    if (c.pauses)
      EXPECT_GT(Now(), start);
    else
      EXPECT_EQ(Now(), start);
  }
}

TEST_F(ButtonTest, RaisedThenPressedDrawsBoth) {
  DrawButton(8, 20, "Go", BarLook(PressState::kRaisedThenPressed, WaitMode::kNoWait));
  // Only the final picture is checked, and it is the pressed one: the blocks at column 20 and on
  // row 9 show that the raised shadow was painted over.
  EXPECT_EQ(Text(screen(), 0, 8, 20, 26), "█◄ Go ►");
  EXPECT_EQ(Text(screen(), 0, 9, 21, 26), "██████");
  ExpectOnlyFootprintTouched(8, 20, 6);
}

TEST_F(ButtonTest, LeftReleaseWaitHoldsUntilTheLeftButtonIsUp) {
  script().MousePress(8, 21);
  // The button must be seen as down before the wait begins, otherwise the wait would have nothing
  // to hold for and the test would prove nothing.
  ASSERT_TRUE(MousePoll().left);
  // The two moves come while the button is still down and must not end the wait. The key after the
  // release is a marker: if it is still queued afterwards, the wait read no further than it had
  // to.
  script().MouseMove(3, 3).MouseMove(4, 4).MouseRelease(4, 4).Key("x");
  RunOperation(
      [] { DrawButton(8, 20, "Go", PressedLook(PressState::kPressed, WaitMode::kLeftRelease)); });
  EXPECT_EQ(machine().pointer.State().buttons, 0u);
  EXPECT_FALSE(script().ScriptEmpty()) << "the wait ends at the release";

  script().pointerPresent = false;
  ResetMouseState();
  // A press with no release queued behind it, so a wait that still looked for the release would
  // find none to end it.
  script().MousePress(8, 21);
  RunOperation(
      [] { DrawButton(8, 20, "Go", PressedLook(PressState::kPressed, WaitMode::kLeftRelease)); });
  EXPECT_FALSE(script().ScriptEmpty()) << "without a driver the wait ends at once";
}

}  // namespace
}  // namespace songbin::testing
