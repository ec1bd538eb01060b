// The message dialog on its own: layout, keys, mouse, and the screen it leaves behind.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "flows/screen_checks.h"
#include "support/flow_test.h"
#include "ui/choice_dialog.h"

namespace songbin::testing {
namespace {

// Input and checkpoints are queued on the script first; Ask then runs the dialog until it closes,
// so a test that queues no closing input has nothing to end it.
class ChoiceDialogFlow : public FlowTest {
 protected:
  std::string Ask(DialogButtons buttons, bool noShadow = false, int bottom = 14) {
    // No dialog answers "unset", so an answer left over from an earlier Ask in the same test
    // cannot pass for a new one.
    DialogAnswer = "unset";
    RunOperation([&] {
      ClearDialogLines();
      // Line n stands on row 9 + n, so index 2 is row 11.
      DialogLines[2] = "Quit?";
      ChoiceDialog(DialogLines, {.bottom = bottom,
                                 .text = kBrightWhite,
                                 .back = kCyan,
                                 .buttons = buttons,
                                 .noShadow = noShadow});
    });
    return DialogAnswer;
  }
};

// The frame spans columns 20 to 60, which leaves 39 inside: "Quit?" takes 5, with 17 blanks on
// either side, and starts at column 38. The shadow is two columns wide (61 and 62) and begins one
// row below the top; its bottom row begins at column 22.
TEST_F(ChoiceDialogFlow, QuestionIsLaidOutWithButtonsAndShadow) {
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(s.ShownPage(), 1);
    EXPECT_EQ(Text(s, 1, 9, 20, 62), "┌───────────────────────────────────────┐  ");
    EXPECT_EQ(Text(s, 1, 10, 20, 62), "│                                       │██");
    EXPECT_EQ(Text(s, 1, 11, 20, 62), "│                 Quit?                 │██");
    EXPECT_EQ(Text(s, 1, 14, 20, 62), "│         ◄ [Y]es ►▄   ◄ [N]o ►▄        │██");
    EXPECT_EQ(Text(s, 1, 15, 20, 62), "└──────────▀▀▀▀▀▀▀▀▀────▀▀▀▀▀▀▀▀────────┘██");
    EXPECT_EQ(Text(s, 1, 16, 20, 62), "  █████████████████████████████████████████");
    EXPECT_EQ(Colours(s, 1, 11, 38, 42), Repeated("f3", 5));
    // Two digits describe a cell, foreground then background. The face covers columns 30 to 38;
    // column 39 is the half block of the button's own shadow, drawn on the dialog's cyan.
    EXPECT_EQ(Colours(s, 1, 14, 30, 39), Repeated("78", 9) + "83");
    EXPECT_EQ(s.At(1, 16, 22).fg, 0);
    // Text gives a blank for code 0, as row 10 above shows, so only the raw cell tells a cleared
    // box from one filled with spaces.
    EXPECT_EQ(s.At(1, 10, 21).ch, 0) << "the box is cleared to code 0";
  });
  script().Enter();
  EXPECT_EQ(Ask(kDialogYesNo), "Y");
  // ASSERT stops the test here if no tone was recorded, before tones[0] is read.
  ASSERT_EQ(script().tones.size(), 1u);
  EXPECT_EQ(script().tones[0].hz, 150);
  EXPECT_EQ(script().tones[0].ticks, 1);
}

TEST_F(ChoiceDialogFlow, OkModeShowsOneButton) {
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 1, 14, 20, 60), "│                ◄ OK? ►▄               │");
  });
  script().Enter();
  EXPECT_EQ(Ask(kDialogOk), "Y");
}

TEST_F(ChoiceDialogFlow, KeysThatAnswer) {
  struct Case {
    DialogButtons mode;
    std::vector<std::string> keys;
    const char* expected;  // empty: the keys are ignored and the dialog still waits
  };
  const std::string enter = keys::kEnter, esc = keys::kEsc;
  const std::vector<Case> cases = {
      {kDialogYesNo, {enter}, "Y"},
      {kDialogYesNo, {"y"}, "Y"},
      {kDialogYesNo, {"Y"}, "Y"},
      {kDialogYesNo, {"n"}, "N"},
      {kDialogYesNo, {"N"}, "N"},
      {kDialogYesNo, {esc, "a", "q", " ", keys::Extended(keys::kScanUp)}, ""},
      {kDialogYesNo, {esc, "x", "n"}, "N"},
      {kDialogOk, {enter}, "Y"},
      {kDialogOk, {"y"}, "Y"},
      {kDialogOk, {"n"}, "Y"},
      {kDialogOk, {"N"}, "Y"},
      {kDialogOk, {esc}, ""},
  };
  for (const Case& c : cases) {
    std::string shown;
    // Control codes get a caret in front so that the trace of a failed case stays readable.
    for (const std::string& key : c.keys) shown += (key[0] < 32 ? "^" : "") + key + " ";
    SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)) + " keys " + shown);
    for (const std::string& key : c.keys) script().Key(key);
    if (*c.expected == '\0') {
      // The dialog must still be on page 1 after the ignored keys. The closing "n" then gives N
      // with two buttons but Y with the single one.
      script().Checkpoint([](const TextScreen& s) { EXPECT_EQ(s.ShownPage(), 1); }).Type("n");
      EXPECT_EQ(Ask(c.mode), c.mode == kDialogYesNo ? "N" : "Y");
    } else {
      EXPECT_EQ(Ask(c.mode), c.expected);
    }
    // A dialog that closed too early would leave keys unread. In OK mode this is what shows that
    // Esc was ignored, since the answer is Y either way.
    EXPECT_TRUE(script().ScriptEmpty());
  }
}

// The second pass opens over what the first one left, so a screen that was not fully restored
// would also fail there.
TEST_F(ChoiceDialogFlow, ClosingBringsBackTheScreenBeneathWithPointerShown) {
  DrawBackdrop();
  const TextScreen::Page before = screen().GetPage(0);
  for (const char* keys : {"y", "n"}) {
    SCOPED_TRACE(keys);
    // Page 0 has to stay untouched even while the dialog is open, because the dialog is drawn on
    // page 1.
    script().Checkpoint([&](const TextScreen& s) {
      EXPECT_EQ(s.GetPage(0), before);
      EXPECT_TRUE(machine().pointer.Visible());
    });
    script().Type(keys);
    Ask(kDialogYesNo);
    EXPECT_EQ(screen().ShownPage(), 0);
    EXPECT_EQ(screen().DrawnPage(), 0);
    EXPECT_EQ(screen().GetPage(0), before);
    EXPECT_TRUE(machine().pointer.Visible());
    EXPECT_EQ(screen().Foreground(), 7);
    EXPECT_EQ(screen().Background(), 8);
  }
}

TEST_F(ChoiceDialogFlow, NoShadowLeavesTheCellsBesideAndBelowAlone) {
  DrawBackdrop();
  const TextScreen::Page before = screen().GetPage(0);
  script().Checkpoint([&](const TextScreen& s) {
    // The backdrop was saved from page 0 but is compared with page 1, where the dialog stands. At
    // counts rows and columns from 1, the saved page from 0.
    for (int row = 10; row <= 16; ++row)
      for (int col : {61, 62}) EXPECT_EQ(s.At(1, row, col), before[row - 1][col - 1]);
    for (int col = 21; col <= 62; ++col) EXPECT_EQ(s.At(1, 16, col), before[15][col - 1]);
  });
  script().Enter();
  Ask(kDialogOk, true);
}

// A line starts at half of what 80 columns leave: (80 - 32) / 2 = 24 for the longest one here,
// which puts 3 blanks before it and 4 after it inside the frame.
TEST_F(ChoiceDialogFlow, TextLinesAreCentredHalfToEven) {
  script().Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 1, 10, 21, 59), std::string(17, ' ') + "After" + std::string(17, ' '));
    EXPECT_EQ(Text(s, 1, 11, 37, 43), " ab cd ");
    EXPECT_EQ(Text(s, 1, 13, 21, 59), "   Choose [Y]es if printer is ready    ");
  });
  script().Enter();
  RunOperation([] {
    ClearDialogLines();
    DialogLines[1] = "After";                             // 5 characters: column 38 (37.5 to even)
    DialogLines[2] = "ab cd";                             // column 38 (37.5)
    DialogLines[4] = "Choose [Y]es if printer is ready";  // 32: column 24
    ChoiceDialog(DialogLines, {.bottom = 15, .text = kYellow, .buttons = kDialogYesNo});
  });
}

TEST_F(ChoiceDialogFlow, ClickBetweenButtonsThenOnlyAClickAnswers) {
  // Column 40 lies between the Yes face (30 to 38) and the No face (43 to 50).
  script().Click(14, 40).Type("y").Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(s.ShownPage(), 1) << "typing Y after a click on the button row does nothing";
  });
  // Clicking No rather than Yes tells this answer apart from the ignored "y".
  script().Click(14, 45);
  EXPECT_EQ(Ask(kDialogYesNo), "N");
}

TEST_F(ChoiceDialogFlow, KeyTypedJustBeforeAClickBetweenButtonsDoesNotAnswer) {
  // The key is read on one poll and the press arrives on the next: the dialog must not close
  // with the key as its answer.
  script().Type("x").Click(14, 40).Checkpoint(
      [](const TextScreen& s) { EXPECT_EQ(s.ShownPage(), 1); });
  script().Click(14, 33);
  EXPECT_EQ(Ask(kDialogYesNo), "Y");
}

TEST_F(ChoiceDialogFlow, PressOnAButtonShowsItPressedAndAnswersOnRelease) {
  // While held down, the caption moves one column right, over its shadow, and changes colour.
  script().MousePress(14, 33).Checkpoint([](const TextScreen& s) {
    EXPECT_EQ(Text(s, 1, 14, 30, 40), "█◄ [Y]es ► ");
    EXPECT_EQ(Colours(s, 1, 14, 31, 39), Repeated("e7", 9));
    EXPECT_EQ(s.ShownPage(), 1);
  });
  // The press decides the answer: letting go far away at row 3, column 3 still gives Yes.
  script().MouseMove(3, 3).MouseRelease(3, 3);
  EXPECT_EQ(Ask(kDialogYesNo), "Y");
  script().Click(14, 37);
  EXPECT_EQ(Ask(kDialogOk), "Y");
}

// Each face is tested at its first and last column and one column beyond at either end: 30 to 38
// for Yes, 43 to 50 for No, 37 to 43 for OK. The half block to the right of a face does not count
// as part of it.
TEST_F(ChoiceDialogFlow, ButtonFacesEndWhereTheirCaptionsEnd) {
  struct Case {
    DialogButtons mode;
    int col;
    const char* expected;  // empty: no answer, the dialog stays
  };
  const std::vector<Case> cases = {
      {kDialogYesNo, 29, ""},  {kDialogYesNo, 30, "Y"}, {kDialogYesNo, 38, "Y"},
      {kDialogYesNo, 39, ""},  {kDialogYesNo, 42, ""},  {kDialogYesNo, 43, "N"},
      {kDialogYesNo, 50, "N"}, {kDialogYesNo, 51, ""},  {kDialogOk, 36, ""},
      {kDialogOk, 37, "Y"},    {kDialogOk, 43, "Y"},    {kDialogOk, 44, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("mode " + std::to_string(static_cast<int>(c.mode)) + " column " +
                 std::to_string(c.col));
    script().Click(14, c.col);
    if (*c.expected == '\0') {
      // A miss on the button row stops the Yes/No dialog from taking typed keys, so a second
      // click, on No or OK, has to close it.
      script().Click(14, c.mode == kDialogYesNo ? 45 : 40);
      EXPECT_EQ(Ask(c.mode), c.mode == kDialogYesNo ? "N" : "Y");
    } else {
      EXPECT_EQ(Ask(c.mode), c.expected);
    }
    // For a miss in OK mode the answer is Y whichever click gave it; only an empty script shows
    // that the first click did not close the dialog.
    EXPECT_TRUE(script().ScriptEmpty());
  }
}

TEST_F(ChoiceDialogFlow, WorksWithoutAMouse) {
  script().pointerPresent = false;
  script().Type("n");
  EXPECT_EQ(Ask(kDialogYesNo), "N");
  // With a mouse, closing leaves the pointer visible; without one it must not be switched on.
  EXPECT_FALSE(machine().pointer.Visible());
}

}  // namespace
}  // namespace songbin::testing
