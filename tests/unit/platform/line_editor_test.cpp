// The line editor on its own: the PC's line-input keys, insert and overwrite, the greatest
// length and a line's rule, each refusal with the bell.
#include "platform/line_editor.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/machine.h"
#include "support/flow_test.h"

namespace songbin::testing {
namespace {

class LineEditorTest : public FlowTest {};

const std::string kLeft = keys::Extended(keys::kScanLeft),
                  kRight = keys::Extended(keys::kScanRight);
const std::string kHome = keys::Extended(keys::kScanHome), kEnd = keys::Extended(keys::kScanEnd);
const std::string kDel = keys::Extended(keys::kScanDel), kIns = keys::Extended(keys::kScanIns);
const std::string kBs = keys::kBackspace, kEsc = keys::kEsc;

std::vector<std::string> Typed(const std::string& text) {
  std::vector<std::string> out;
  for (char c : text) out.emplace_back(1, c);
  return out;
}

std::vector<std::string> Then(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(LineEditorTest, KeysEditAsALineInputDoes) {
  struct Case {
    std::vector<std::string> keys;
    std::string text;
    std::size_t cursor;
    int bells;
  };
  const auto abcdef = Typed("abcdef");
  const Case cases[] = {
      {abcdef, "abcdef", 6, 0},
      {Then(abcdef, {kHome, kDel, "Z"}), "Zbcdef", 1, 0},
      {Then(abcdef, {kLeft, kLeft, "x"}), "abcdxef", 5, 0},  // inserting is the start
      {Then(abcdef, {kLeft, kBs}), "abcdf", 4, 0},
      {Then(abcdef, {kHome, kRight, kRight, kDel, kDel}), "abef", 2, 0},
      {Then(abcdef, {kHome, kIns, "X", "Y"}), "XYcdef", 2, 0},         // overwriting
      {Then(abcdef, {kEnd, kIns, "g", "h"}), "abcdefgh", 8, 0},        // past the end it adds
      {Then(abcdef, {kHome, kIns, "X", kIns, "Y"}), "XYbcdef", 2, 0},  // Ins switches back
      {Then(abcdef, {kEsc}), "", 0, 0},                                // Esc clears the line
      {Then(abcdef, {kEsc, "q"}), "q", 1, 0},
      {Then(abcdef, {kHome, kBs, kLeft, kEnd, kDel, kRight}), "abcdef", 6, 0},  // at the ends
      {Then(abcdef, {kEnd, kHome, kEnd, "!"}), "abcdef!", 7, 0},
      {{kBs, kDel, kEsc}, "", 0, 0},  // nothing to delete or clear
  };
  for (const Case& c : cases) {
    script().bells = 0;
    LineEditor line;
    for (const std::string& key : c.keys) line.Key(key);
    EXPECT_EQ(line.Text(), c.text) << ::testing::PrintToString(c.keys);
    EXPECT_EQ(line.Cursor(), c.cursor) << ::testing::PrintToString(c.keys);
    EXPECT_EQ(script().bells, c.bells) << ::testing::PrintToString(c.keys);
  }
}

TEST_F(LineEditorTest, OtherKeysAreLeftToTheCaller) {
  LineEditor line;
  for (const std::string& key : {keys::kEnter, keys::kTab, std::string("\x01"),
                                 keys::Extended(keys::kScanF1), keys::Extended(keys::kScanUp)})
    EXPECT_EQ(line.Key(key), LineEditor::Outcome::kIgnored) << ::testing::PrintToString(key);
  EXPECT_EQ(line.Text(), "");
}

TEST_F(LineEditorTest, APastTheGreatestLengthAndWhatTheRuleRefusesRingTheBellAndChangeNothing) {
  LineEditor line({.maxLength = 3});
  for (const std::string& key : Typed("abcd")) line.Key(key);
  EXPECT_EQ(line.Text(), "abc");
  EXPECT_EQ(script().bells, 1);
  // Overwriting in a full line is still possible.
  line.Key(kHome);
  line.Key(kIns);
  EXPECT_EQ(line.Key("X"), LineEditor::Outcome::kChanged);
  EXPECT_EQ(line.Text(), "Xbc");

  // A rule on the whole line refuses typing, deleting and overwriting alike.
  script().bells = 0;
  LineEditor title({.accepts = [](const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos || text[first] != '#';
  }});
  for (const std::string& key : Typed(" #a#")) title.Key(key);
  EXPECT_EQ(title.Text(), " a#");  // the first "#" after the blank was refused
  title.Key(kHome);
  title.Key(kDel);
  EXPECT_EQ(title.Text(), "a#");
  title.Key(kDel);  // would make "#" the first character
  EXPECT_EQ(title.Text(), "a#");
  EXPECT_EQ(title.Key(kEsc), LineEditor::Outcome::kChanged);
  EXPECT_EQ(script().bells, 2);
}

}  // namespace
}  // namespace songbin::testing
