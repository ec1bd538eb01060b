// The one-line text box on its own: editing keys, the typed-character filter, change signals,
// the selected text that typing replaces, and what it draws.
#include "ui/forms/text_box.h"

#include <gtest/gtest.h>

#include <vector>

#include "flows/screen_checks.h"
#include "platform/machine.h"
#include "support/flow_test.h"

namespace songbin::testing {
namespace {

class TextBoxTest : public FlowTest {};

const std::string kLeft = keys::Extended(keys::kScanLeft),
                  kRight = keys::Extended(keys::kScanRight);
const std::string kHome = keys::Extended(keys::kScanHome), kEnd = keys::Extended(keys::kScanEnd);
const std::string kDel = keys::Extended(keys::kScanDel), kBs = keys::kBackspace;

TEST_F(TextBoxTest, EditingKeysChangeTextAndCursor) {
  struct Case {
    std::string start;
    std::vector<std::string> keys;
    std::string text;
    std::size_t cursor;
  };
  const Case cases[] = {
      {"", {"a", "b", "c"}, "abc", 3},
      {"abc", {kLeft, "x"}, "abxc", 3},  // the cursor key keeps the text
      {"abc", {kHome, "x"}, "xabc", 1},
      {"abc", {kHome, kRight, kDel}, "ac", 1},
      {"abc", {kLeft, kBs}, "ac", 1},
      {"abc", {kHome, kBs, kEnd, kDel}, "abc", 3},  // nothing before the start or past the end
      {"abc", {kHome, kLeft, kEnd, kRight, "d"}, "abcd", 4},
      {"abc", {"x"}, "x", 1},  // the text set before the focus came is selected: typing replaces
      {"abc", {kBs}, "", 0},
      {"abc", {kDel}, "", 0},
  };
  for (const Case& c : cases) {
    TextBox box({1, 1, 1, 20}, c.start);
    box.Focus();
    for (const std::string& key : c.keys) EXPECT_TRUE(box.Key(key));
    EXPECT_EQ(box.Text(), c.text) << "start '" << c.start << "', " << c.keys.size() << " keys";
    EXPECT_EQ(box.Cursor(), c.cursor) << "start '" << c.start << "'";
  }
}

TEST_F(TextBoxTest, KeysItDoesNotUseAreLeftToTheForm) {
  TextBox box({1, 1, 1, 20}, "abc");
  for (const std::string& key :
       {keys::kEnter, keys::kEsc, keys::kTab, keys::Extended(keys::kScanBackTab),
        keys::Extended(keys::kScanUp), keys::Extended(keys::kScanIns), std::string("\x01")})
    EXPECT_FALSE(box.Key(key));
  EXPECT_TRUE(box.AllSelected());  // and they keep the selection
}

TEST_F(TextBoxTest, FilterReplacesEachTypedCharacterAndEveryChangeIsSignalled) {
  TextBox box({1, 1, 1, 20});
  int changes = 0;
  box.onChange = [&] { ++changes; };
  box.filter = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  for (const char* key : {"r", "o", "c", "k", ".", "d"}) box.Key(key);
  EXPECT_EQ(box.Text(), "ROCK.D");
  EXPECT_EQ(changes, 6);
  box.Key(kBs);
  EXPECT_EQ(changes, 7);
  box.Key(kLeft);  // moving the cursor changes nothing
  box.Key(kHome);
  box.Key(kBs);  // nothing before the cursor
  EXPECT_EQ(changes, 7);
  box.SetText("*.*");  // the program's own changes are signalled too
  EXPECT_EQ(changes, 8);
  box.SetText("*.*");  // the same text is no change
  EXPECT_EQ(changes, 8);
}

TEST_F(TextBoxTest, FullBoxRefusesMoreWithABeep) {
  TextBox box({1, 1, 1, 20}, "", 3);
  for (const char* key : {"a", "b", "c", "d"}) box.Key(key);
  EXPECT_EQ(box.Text(), "abc");
  EXPECT_EQ(script().bells, 1);
}

TEST_F(TextBoxTest, FramedBoxDrawsFrameAndScrollsToKeepTheCursorShown) {
  DrawBackdrop();
  TextBox box({2, 3, 3, 8}, "");
  for (const char* key : {"a", "b", "c", "d", "e", "f", "g", "h"}) box.Key(key);
  box.Draw(true);
  EXPECT_EQ(Text(screen(), 0, 2, 3, 10), "┌──────┐");
  // Six cells of text: the cursor stands in the last one, past "h".
  EXPECT_EQ(Text(screen(), 0, 3, 3, 10), "│defgh │");
  EXPECT_EQ(Text(screen(), 0, 4, 3, 10), "└──────┘");
  EXPECT_EQ(Colours(screen(), 0, 3, 4, 9), Repeated("f1", 6));
  int row = 0, col = 0;
  ASSERT_TRUE(box.CursorAt(row, col));
  EXPECT_EQ(row, 3);
  EXPECT_EQ(col, 9);
  box.Key(kHome);
  box.Draw(true);
  EXPECT_EQ(Text(screen(), 0, 3, 3, 10), "│abcdef│");
  // A click puts the cursor under the pointer.
  box.Press(3, 6, 0);
  EXPECT_EQ(box.Cursor(), 2u);
}

TEST_F(TextBoxTest, SelectedTextShowsInverseWhileFocused) {
  TextBox box({1, 1, 1, 6}, "ab");
  box.Focus();
  box.Draw(true);
  EXPECT_EQ(Colours(screen(), 0, 1, 1, 3), "1717f1");
  box.Draw(false);
  EXPECT_EQ(Colours(screen(), 0, 1, 1, 3), "f1f1f1");
}

}  // namespace
}  // namespace songbin::testing
