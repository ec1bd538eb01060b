// The pop-up menu on its own: keys, mouse, layout rules and the screen it leaves behind.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "flows/screen_checks.h"
#include "support/flow_test.h"
#include "ui/popup_menu.h"

namespace songbin::testing {
namespace {

// Runs PopupMenu on a scripted keyboard, mouse and text screen and checks the item it leaves in
// the global MenuChoice. A test queues its events and checkpoints first and then calls Run, which
// returns once the menu has closed, so the checkpoints are what look at the screen while it is
// open. The menu is drawn on page 1 over the caller's page 0. In the colour checks e1 marks the
// highlighted item and 07 a plain one.
const MenuItems kEight = {"one", "two", "three", "four", "five", "six", "seven", "eight"};

class PopupMenuFlow : public FlowTest {
 protected:
  int Run(int count = 8, const MenuItems& items = kEight) {
    // MenuChoice outlives a run and 0 is a real result, so it is set to -1 to keep an old choice
    // from passing for a new one.
    MenuChoice = -1;
    RunOperation([&] { PopupMenu("Main Menu", items, {.count = count, .firstRow = 10}); });
    return MenuChoice;
  }
};

TEST_F(PopupMenuFlow, KeysMoveTheHighlightAndEnterChooses) {
  using Keys = std::function<void(ScriptedBinding&)>;
  struct Case {
    const char* name;
    Keys keys;
    int expected;
  };
  // A digit without an item leaves the highlight alone: 9 in a menu of 8 stays on item 1, and 5
  // then 9 stays on item 5.
  const std::vector<Case> cases = {
      {"Enter at once", [](ScriptedBinding&) {}, 1},
      {"digit 3", [](ScriptedBinding& s) { s.Type("3"); }, 3},
      {"digit 8", [](ScriptedBinding& s) { s.Type("8"); }, 8},
      {"digit 9 in a menu of 8", [](ScriptedBinding& s) { s.Type("9"); }, 1},
      {"digit 0", [](ScriptedBinding& s) { s.Type("0"); }, 1},
      {"digit 5 then 9", [](ScriptedBinding& s) { s.Type("59"); }, 5},
      {"Up on item 1 wraps to the last", [](ScriptedBinding& s) { s.Up(); }, 8},
      {"Down on the last wraps to item 1", [](ScriptedBinding& s) { s.Type("8").Down(); }, 1},
      {"Down Down", [](ScriptedBinding& s) { s.Down().Down(); }, 3},
      {"Esc and letters do nothing", [](ScriptedBinding& s) { s.Type("4").Esc().Type("x "); }, 4},
      {"Left and Right do nothing",
       [](ScriptedBinding& s) { s.Extended(keys::kScanLeft).Extended(keys::kScanRight); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.keys(script());
    script().Enter();
    EXPECT_EQ(Run(), c.expected);
    // A key left in the script would run into the next case, which uses the same fixture.
    EXPECT_TRUE(script().ScriptEmpty());
  }
}

TEST_F(PopupMenuFlow, OnlyDigitsOneToNineReachItems) {
  MenuItems thirteen;
  for (int i = 0; i < 13; ++i) thirteen[i] = "item";
  script().Type("9").Enter();
  EXPECT_EQ(Run(13, thirteen), 9);
  // Items 10 to 13 have no digit of their own. From 9, four steps up lead over 8, 7 and 6 to 5.
  script().Type("9").Up().Up().Up().Up().Enter();
  EXPECT_EQ(Run(13, thirteen), 5);
}

TEST_F(PopupMenuFlow, PressDragReleaseChoosesTheItemReleasedOn) {
  // Item i sits on row 9 + i; the press must start inside columns 25 to 57.
  script().MousePress(12, 30).Checkpoint(
      [](const TextScreen& s) { EXPECT_EQ(Colours(s, 1, 12, 23, 58), Repeated("e1", 36)); });
  script().MouseMove(14, 70).Checkpoint([](const TextScreen& s) {
    // Once the press started inside the columns, only the row counts.
    EXPECT_EQ(Colours(s, 1, 14, 23, 58), Repeated("e1", 36));
    EXPECT_EQ(Colours(s, 1, 12, 23, 58), Repeated("07", 36));
  });
  // The eight items fill rows 10 to 17, so row 20 hits none and item 5, hit on row 14, is kept.
  script().MouseMove(20, 70).MouseRelease(20, 70);
  EXPECT_EQ(Run(), 5) << "off the items the last item hit stays chosen";
}

// The pointer's x is 8 * (column - 1), so columns 25 to 57 begin at x 192 to 448. A click beside
// them leaves item 1 highlighted, unlike the press on row 8 in the test below, which clears the
// highlight.
TEST_F(PopupMenuFlow, MouseNeedsThePressInsideTheItemColumns) {
  // Column 24 is x 184 and column 58 is x 456: both outside; a click there is no choice.
  script().Click(12, 24).Click(12, 58).Checkpoint(
      [](const TextScreen& s) { EXPECT_EQ(Colours(s, 1, 10, 23, 58), Repeated("e1", 36)); });
  script().Click(11, 25);
  EXPECT_EQ(Run(), 2);
  script().Click(17, 57);
  EXPECT_EQ(Run(), 8);
}

TEST_F(PopupMenuFlow, PressOffTheItemsClearsTheHighlight) {
  struct Case {
    const char* name;
    std::function<void(ScriptedBinding&)> after;
    int expected;
  };
  // With nothing highlighted the choice counts as 0, and the arrows go on from there: Up to 8,
  // Down to 1.
  const std::vector<Case> cases = {
      {"Enter returns 0", [](ScriptedBinding& s) { s.Enter(); }, 0},
      {"Up brings back the last item", [](ScriptedBinding& s) { s.Up().Enter(); }, 8},
      {"Down brings back item 1", [](ScriptedBinding& s) { s.Down().Enter(); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    script().Click(8, 40).Checkpoint([](const TextScreen& s) {
      for (int row = 10; row <= 17; ++row)
        EXPECT_EQ(Colours(s, 1, row, 23, 58), Repeated("07", 36));
    });
    c.after(script());
    EXPECT_EQ(Run(), c.expected);
  }
}

TEST_F(PopupMenuFlow, ChoosesOnlyWhenBothButtonsAreUp) {
  // Item 3 is hit and the left button comes up while the right one is held: no choice yet, and
  // a second press on item 6 still counts; releasing the right button then chooses.
  bool stillOpen = false;
  script().MousePress(12, 30).RightPress(12, 30).MouseRelease(12, 30).Checkpoint(
      [&](const TextScreen& s) {
        // Page 1 is shown while the menu is open, so this records that releasing the left button
        // alone did not close it.
        stillOpen = s.ShownPage() == 1;
        EXPECT_EQ(Colours(s, 1, 12, 23, 58), Repeated("e1", 36));
      });
  script().Type("2").MousePress(15, 30).MouseRelease(15, 30).RightRelease(15, 30);
  EXPECT_EQ(Run(), 6);
  EXPECT_TRUE(stillOpen) << "the menu stays open while the right button is held";
  EXPECT_FALSE(machine().input.Empty()) << "the key typed while a button was held still waits";
}

TEST_F(PopupMenuFlow, KeysAreNotReadWhileTheButtonIsHeld) {
  script().MousePress(12, 30).Type("5").MouseRelease(12, 30);
  EXPECT_EQ(Run(), 3);
  EXPECT_FALSE(machine().input.Empty()) << "the key typed during the press is still waiting";
}

TEST_F(PopupMenuFlow, ClosingBringsBackTheScreenBeneathExactly) {
  DrawBackdrop();
  const TextScreen::Page before = screen().GetPage(0);
  script().Checkpoint([&](const TextScreen& s) {
    EXPECT_EQ(s.ShownPage(), 1);
    EXPECT_EQ(s.GetPage(0), before) << "the menu draws on page 1 only";
  });
  script().Down().Click(12, 30);
  EXPECT_EQ(Run(), 3);
  EXPECT_EQ(screen().ShownPage(), 0);
  EXPECT_EQ(screen().DrawnPage(), 0);
  EXPECT_EQ(screen().GetPage(0), before);
  EXPECT_EQ(screen().Foreground(), 7);
  EXPECT_FALSE(machine().pointer.Visible());
}

TEST_F(PopupMenuFlow, ItemsArePaddedToFullBarsAndTitleCentred) {
  const MenuItems items = {std::string(28, 'x'), "a"};
  script().Checkpoint([](const TextScreen& s) {
    // Between the borders lie 36 cells: 7 for the number and dash, 28 for the text and 1 blank, so
    // 28 characters fill an item.
    EXPECT_EQ(Text(s, 1, 10, 22, 59), "║  1  - " + std::string(28, 'x') + " ║");
    EXPECT_EQ(Colours(s, 1, 10, 23, 58), Repeated("e1", 36));
    EXPECT_EQ(Colours(s, 1, 11, 23, 58), Repeated("07", 36));
    EXPECT_EQ(Text(s, 1, 8, 34, 44), "Search Menu");
    EXPECT_EQ(s.At(1, 8, 33).ch, 0) << "title row blanks are code 0";
    EXPECT_EQ(Text(s, 1, 12, 22, 59), "╙──────↑ ↓ + [ENTER] to Select───────╜");
    // Two items from row 10 put the bottom border on row 12 and the shadow on row 13, two columns
    // further right.
    EXPECT_EQ(Text(s, 1, 13, 22, 62), "  ██████████████████████████████████████ ");
  });
  script().Enter();
  RunOperation(
      [&] { PopupMenu("Search Menu", items, {.count = 2, .firstRow = 10, .titleFlag = 1}); });
  EXPECT_EQ(MenuChoice, 1);
}

TEST_F(PopupMenuFlow, WorksWithoutAMouse) {
  script().pointerPresent = false;
  script().Type("6").Enter();
  EXPECT_EQ(Run(), 6);
}

}  // namespace
}  // namespace songbin::testing
