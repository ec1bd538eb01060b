// The row of shadowed buttons on its own: each button's keys, and a click that chooses as the key
// does.
#include "ui/forms/button_row.h"

#include <gtest/gtest.h>

#include <vector>

#include "flows/screen_checks.h"
#include "support/flow_test.h"

namespace songbin::testing {
namespace {

class ButtonRowTest : public FlowTest {
 protected:
  // "[N]ext" takes no press on its first column; "OK?" has no bracketed letter, and its own keys.
  ButtonRow row{5,
                {{1, "[N]ext", 1}, {15, "[r]emove"}, {31, "OK?", 0, {"Y", keys::kEnter}, "OK"}},
                {.raised = {.back = kBlack, .face = kBlue, .text = kLightGrey, .shadow = kDarkGrey},
                 .pressed = {.back = kBlack, .face = kBlue, .text = kBrightWhite}}};
  std::vector<std::string> events;

  void SetUp() override {
    FlowTest::SetUp();
    row.onPick = [this](int i) { events.push_back("pick " + std::to_string(i)); };
    row.onChosen = [this](int i) { events.push_back("chose " + std::to_string(i)); };
    row.Draw(false);
  }
};

TEST_F(ButtonRowTest, EachButtonAnswersItsOwnKeysInEitherCase) {
  struct Case {
    std::string key;
    int chosen;  // -1: not the row's key
  };
  const Case cases[] = {
      {"n", 0},
      {"N", 0},
      {"R", 1},
      {"r", 1},
      {"y", 2},
      {keys::kEnter, 2},  //
      {"O", -1},
      {"[", -1},
      {"x", -1},
      {keys::kEsc, -1},
      {keys::Extended(keys::kScanDown), -1},
  };
  for (const Case& c : cases) {
    events.clear();
    const bool used = row.Key(c.key);
    EXPECT_EQ(used, c.chosen >= 0) << ::testing::PrintToString(c.key);
    const std::vector<std::string> expected =
        c.chosen < 0 ? std::vector<std::string>{}
                     : std::vector<std::string>{"pick " + std::to_string(c.chosen),
                                                "chose " + std::to_string(c.chosen)};
    EXPECT_EQ(events, expected) << ::testing::PrintToString(c.key);
  }
  EXPECT_EQ(row.HotKey(1), "R");
  EXPECT_EQ(row.HotKey(2), "");
  EXPECT_EQ(Text(screen(), 0, 5, 31, 37), "◄ OK ►▄") << "a key presses OK? as OK";
  EXPECT_FALSE(row.Touched());
}

TEST_F(ButtonRowTest, AClickChoosesTheFirstFaceTheHeldPointerCameOverAsItsKeyWould) {
  row.Press(5, 1, 0);  // the column of "[N]ext" that takes no press
  row.Drag(5, 12);     // between the faces
  EXPECT_TRUE(row.Touched());
  EXPECT_TRUE(events.empty());
  row.Drag(5, 16);
  EXPECT_EQ(Text(screen(), 0, 5, 15, 27), "█◄ [r]emove ►") << "drawn pressed while held";
  row.Drag(5, 2);  // the first face picked stays picked
  row.Release(5, 2);
  EXPECT_EQ(events, (std::vector<std::string>{"pick 1", "chose 1"}));
  EXPECT_EQ(Text(screen(), 0, 5, 15, 27), "◄ [r]emove ►▄") << "raised again";
}

}  // namespace
}  // namespace songbin::testing
