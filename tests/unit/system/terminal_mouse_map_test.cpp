/*
 * Feeds curses mouse reports to PointerEvents and compares the resulting events with expected
 * text. Each table row is one session: its steps run in order and share a single mask of held
 * buttons, which PointerEvents reads and updates. Show flattens the returned events to a string,
 * so their number, order, position and buttons are all checked by one comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "system/terminal/curses_api.h"
#include "system/terminal/mouse_map.h"

namespace songbin {
namespace {

// Events written as "row,col:buttons" so a table can hold them.
std::string Show(const std::vector<InputEvent>& events) {
  std::string out;
  for (const InputEvent& e : events) {
    if (!out.empty()) out += " ";
    // An event of any other kind gets a prefix no expected text has, so it fails the comparison
    // even when its position and buttons match.
    out += e.kind == InputEvent::Kind::kMouse ? "" : "KEY!";
    out += std::to_string(e.row) + "," + std::to_string(e.col) + ":" + std::to_string(e.buttons);
  }
  return out;
}

// Positions go in counted from 0 and come out counted from 1: y 4, x 9 is expected as "5,10".
struct Step {
  int y, x;
  mmask_t bstate;
  const char* expected;
};

struct MouseCase {
  const char* name;
  std::vector<Step> steps;  // reports in order; `held` carries over from one to the next
};

TEST(TerminalMouseMap, ReportsBecomePointerEventsWithHeldButtons) {
  const MouseCase cases[] = {
      {"press, drag, release: motion keeps the held button",
       {{4, 9, BUTTON1_PRESSED, "5,10:1"},
        {5, 11, REPORT_MOUSE_POSITION, "6,12:1"},
        {5, 11, BUTTON1_RELEASED, "6,12:0"}}},
      {"a click in one report is a press then a release", {{0, 0, BUTTON1_CLICKED, "1,1:1 1,1:0"}}},
      {"double and triple clicks are that many clicks",
       {{2, 2, BUTTON1_DOUBLE_CLICKED, "3,3:1 3,3:0 3,3:1 3,3:0"},
        {2, 2, BUTTON1_TRIPLE_CLICKED, "3,3:1 3,3:0 3,3:1 3,3:0 3,3:1 3,3:0"}}},
      {"the right button is bit 1, and both can be held",
       {{9, 9, BUTTON3_PRESSED, "10,10:2"},
        {9, 9, BUTTON1_PRESSED, "10,10:3"},
        {9, 10, REPORT_MOUSE_POSITION, "10,11:3"},
        {9, 10, BUTTON3_RELEASED, "10,11:1"},
        {9, 10, BUTTON1_RELEASED, "10,11:0"}}},
      {"a press and a release of different buttons in one report",
       {{1, 1, BUTTON1_PRESSED, "2,2:1"},
        {1, 1, BUTTON1_RELEASED | BUTTON3_PRESSED, "2,2:0 2,2:2"}}},
      {"motion with nothing held, middle button and wheel only move the pointer",
       {{3, 3, REPORT_MOUSE_POSITION, "4,4:0"},
        {3, 4, BUTTON2_PRESSED, "4,5:0"},
        {3, 5, BUTTON4_PRESSED, "4,6:0"}}},
      {"modifier keys do not change the buttons",
       {{0, 5, BUTTON1_PRESSED | BUTTON_SHIFT, "1,6:1"}, {0, 5, BUTTON1_RELEASED, "1,6:0"}}},
      {"a larger terminal's cells beyond 80 x 25 are kept on the screen",
       {{30, 100, BUTTON1_PRESSED, "25,80:1"}, {-1, -1, BUTTON1_RELEASED, "1,1:0"}}},
  };
  for (const MouseCase& c : cases) {
    // Starts at zero for each case, so a button left down by one cannot leak into the next. Within
    // a case it builds up: right pressed gives 2, then left pressed gives 2 + 1 = 3.
    unsigned held = 0;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      const Step& s = c.steps[i];
      EXPECT_EQ(Show(PointerEvents({s.y, s.x, s.bstate}, held)), s.expected)
          << c.name << ", report " << i + 1;
    }
  }
}

}  // namespace
}  // namespace songbin
