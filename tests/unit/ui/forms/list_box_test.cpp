// The list box on its own: keys, clicks and double clicks, scrolling, what it draws, and the
// one-row drop-down.
#include "ui/forms/list_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "flows/screen_checks.h"
#include "platform/machine.h"
#include "support/flow_test.h"

namespace songbin::testing {
namespace {

class ListBoxTest : public FlowTest {
 protected:
  std::vector<std::string> Items(int n) {
    std::vector<std::string> items;
    for (int i = 1; i <= n; ++i) items.push_back("item" + std::to_string(i));
    return items;
  }
};

const std::string kUp = keys::Extended(keys::kScanUp), kDown = keys::Extended(keys::kScanDown);
const std::string kPgUp = keys::Extended(keys::kScanPgUp);
const std::string kPgDn = keys::Extended(keys::kScanPgDn);
const std::string kHome = keys::Extended(keys::kScanHome), kEnd = keys::Extended(keys::kScanEnd);

TEST_F(ListBoxTest, KeysMoveTheSelectionAndSignalAClick) {
  // A framed list of 5 rows shows 3 items.
  struct Case {
    int start;
    std::vector<std::string> keys;
    int selected;
    int top;
    int clicks;
  };
  const Case cases[] = {
      {-1, {kDown}, 0, 0, 1}, {-1, {kUp}, 0, 0, 1},
      {0, {kUp}, 0, 0, 0},    {0, {kDown, kDown, kDown}, 3, 1, 3},
      {0, {kPgDn}, 3, 1, 1},  {0, {kPgDn, kPgDn, kPgDn}, 9, 7, 3},
      {9, {kPgUp}, 6, 6, 1},  {5, {kHome}, 0, 0, 1},
      {5, {kEnd}, 9, 7, 1},   {9, {kEnd, kDown}, 9, 7, 0},
  };
  for (const Case& c : cases) {
    ListBox list({1, 1, 5, 10});
    list.SetItems(Items(10), c.start);
    int clicks = 0, last = -2;
    list.onClick = [&](int i) {
      ++clicks;
      last = i;
    };
    for (const std::string& key : c.keys) EXPECT_TRUE(list.Key(key));
    EXPECT_EQ(list.Selected(), c.selected)
        << "from " << c.start << ", " << c.keys.size() << " keys";
    EXPECT_EQ(list.GetState().top, c.top) << "from " << c.start;
    EXPECT_EQ(clicks, c.clicks) << "from " << c.start;
    if (clicks > 0) {
      EXPECT_EQ(last, c.selected);
    }
  }
}

TEST_F(ListBoxTest, TwoPressesOnOneItemWithinHalfASecondAreADoubleClick) {
  ListBox list({1, 1, 6, 10});
  list.SetItems(Items(4));
  std::vector<std::string> signals;
  list.onClick = [&](int i) { signals.push_back("click " + std::to_string(i)); };
  list.onDoubleClick = [&](int i) { signals.push_back("double " + std::to_string(i)); };
  list.Press(2, 3, 1000);  // item 0 (row 2 is the first inside the frame)
  list.Press(2, 3, 1500);  // within 500 ms
  list.Press(3, 3, 2000);  // item 1
  list.Press(3, 3, 2501);  // too late: a click again
  list.Press(3, 3, 2600);  // a double click with the one before
  list.Press(4, 3, 2700);  // another item: a click
  list.Press(1, 3, 2750);  // on the frame: nothing
  list.Press(6, 3, 2760);  // on the frame: nothing
  list.Press(5, 3, 2770);  // item 3
  EXPECT_EQ(signals, (std::vector<std::string>{"click 0", "double 0", "click 1", "click 1",
                                               "double 1", "click 2", "click 3"}));
  EXPECT_EQ(list.Selected(), 3);
}

TEST_F(ListBoxTest, DrawsFrameItemsSelectionAndScrollMarks) {
  DrawBackdrop();
  ListBox list({1, 1, 5, 9});
  list.SetItems({"alpha", "beta", "gamma", "delta", "a-long-name"}, 3);
  list.Draw(true);
  EXPECT_EQ(Text(screen(), 0, 1, 1, 9), "┌───────┐");
  EXPECT_EQ(Text(screen(), 0, 2, 1, 9), "│beta   ↑");
  EXPECT_EQ(Text(screen(), 0, 3, 1, 9), "│gamma  │");
  EXPECT_EQ(Text(screen(), 0, 4, 1, 9), "│delta  ↓");
  EXPECT_EQ(Text(screen(), 0, 5, 1, 9), "└───────┘");
  EXPECT_EQ(Colours(screen(), 0, 4, 2, 8), Repeated("f1", 7));  // focused selection
  EXPECT_EQ(Colours(screen(), 0, 3, 2, 8), Repeated("07", 7));
  list.Draw(false);
  EXPECT_EQ(Colours(screen(), 0, 4, 2, 8), Repeated("f3", 7));
  list.Key(kEnd);
  list.Draw(true);
  EXPECT_EQ(Text(screen(), 0, 4, 1, 9), "│a-long-│");  // cut to the width
}

TEST_F(ListBoxTest, PressOnTheRightEdgeScrollsAPage) {
  ListBox list({1, 1, 6, 10});  // four rows shown
  list.SetItems(Items(10), 0);
  list.Press(5, 10, 0);  // lower half of the edge
  EXPECT_EQ(list.GetState().top, 4);
  list.Press(5, 10, 100);
  EXPECT_EQ(list.GetState().top, 6);  // no further than the last page
  list.Press(2, 10, 200);
  EXPECT_EQ(list.GetState().top, 2);
  EXPECT_EQ(list.Selected(), 0);  // scrolling leaves the selection
}

TEST_F(ListBoxTest, DropDownOpensBelowChoosesAndShutsAgain) {
  DrawBackdrop();
  ListBox drives({3, 5, 1, 8}, ListBox::Style::kDropDown);
  drives.SetItems({"/", "/home", "/mnt/usb"}, 0);
  std::vector<int> chosen;
  drives.onClick = [&](int i) { chosen.push_back(i); };
  drives.Draw(true);
  EXPECT_EQ(Text(screen(), 0, 3, 5, 12), "/      ▼");
  // Closed, the arrows choose at once.
  drives.Key(kDown);
  EXPECT_EQ(chosen, std::vector<int>{1});
  // A press opens the list below; its rows take the mouse.
  drives.Press(3, 6, 0);
  ASSERT_TRUE(drives.Open());
  EXPECT_TRUE(drives.HitRect().Contains(8, 6));
  drives.Draw(true);
  // As wide as the longest item.
  EXPECT_EQ(Text(screen(), 0, 4, 5, 14), "┌────────┐");
  EXPECT_EQ(Text(screen(), 0, 5, 5, 14), "│/       │");
  EXPECT_EQ(Text(screen(), 0, 6, 5, 14), "│/home   │");
  EXPECT_EQ(Text(screen(), 0, 7, 5, 14), "│/mnt/usb│");
  EXPECT_EQ(Text(screen(), 0, 8, 5, 14), "└────────┘");
  // Open, the arrows only move the highlight; Esc puts it back.
  drives.Key(kDown);
  EXPECT_EQ(chosen, std::vector<int>{1});
  drives.Key(keys::kEsc);
  EXPECT_FALSE(drives.Open());
  EXPECT_EQ(drives.Selected(), 1);
  // A click on an item chooses it and shuts the list; so does Enter.
  drives.Press(3, 6, 1000);
  drives.Press(7, 6, 2000);
  EXPECT_FALSE(drives.Open());
  EXPECT_EQ(chosen, (std::vector<int>{1, 2}));
  drives.Key(" ");
  drives.Key(kUp);
  drives.Key(keys::kEnter);
  EXPECT_EQ(chosen, (std::vector<int>{1, 2, 1}));
}

TEST_F(ListBoxTest, DropDownNearTheBottomOrTheRightEdgeOpensWhereItFits) {
  ListBox drives({24, 70, 1, 8}, ListBox::Style::kDropDown);
  drives.SetItems({"/", "/home/someone/music"}, 0);
  drives.Press(24, 71, 0);
  // Four rows above the box, 21 columns wide ending at column 80.
  EXPECT_TRUE(drives.HitRect().Contains(20, 60));
  EXPECT_TRUE(drives.HitRect().Contains(24, 77));
  EXPECT_FALSE(drives.HitRect().Contains(20, 59));
  EXPECT_FALSE(drives.HitRect().Contains(25, 71));
  drives.Draw(true);
  EXPECT_EQ(Text(screen(), 0, 22, 60, 80), "│/home/someone/music│");
  drives.Press(22, 62, 100);
  EXPECT_EQ(drives.Selected(), 1);
}

}  // namespace
}  // namespace songbin::testing
