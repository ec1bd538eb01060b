// The framed modal window on its own: focus and the tab order, Enter and Esc, the mouse
// hit-tested in cells, and the screen given back however it ends.
#include "ui/forms/form.h"

#include <gtest/gtest.h>

#include <vector>

#include "flows/screen_checks.h"
#include "platform/machine.h"
#include "support/flow_test.h"
#include "ui/forms/label.h"
#include "ui/forms/list_box.h"
#include "ui/forms/push_button.h"
#include "ui/forms/text_box.h"

namespace songbin::testing {
namespace {

// A small form: a label, a text box, a list and two buttons, in that tab order.
class FormTest : public FlowTest {
 protected:
  Form form{"Try", {5, 11, 10, 40}};
  Label label{form.Place(0, 1, 1, 6), "Name:"};
  TextBox text{form.Place(0, 8, 1, 20)};
  ListBox list{form.Place(2, 1, 5, 12)};
  PushButton ok{form.Place(2, 20, 3, 8), "OK"};
  PushButton cancel{form.Place(5, 20, 3, 8), "Cancel"};
  std::vector<std::string> pressed;

  void SetUp() override {
    FlowTest::SetUp();
    list.SetItems({"one", "two", "three"});
    ok.onPress = [this] {
      pressed.push_back("OK");
      form.Close();
    };
    cancel.onPress = [this] {
      pressed.push_back("Cancel");
      form.Close();
    };
    for (Control* c : std::initializer_list<Control*>{&label, &text, &list, &ok, &cancel})
      form.Add(*c);
    form.SetDefaultButton(ok);
    form.SetCancelButton(cancel);
  }
};

TEST_F(FormTest, TabAndShiftTabFollowTheTabOrderPastLabels) {
  EXPECT_EQ(form.Focused(), &text);  // the first control that takes the focus
  const std::string shiftTab = keys::Extended(keys::kScanBackTab);
  std::vector<Control*> seen;
  for (int i = 0; i < 4; ++i) {
    form.HandleKey(keys::kTab);
    seen.push_back(form.Focused());
  }
  EXPECT_EQ(seen, (std::vector<Control*>{&list, &ok, &cancel, &text}));
  form.HandleKey(shiftTab);
  EXPECT_EQ(form.Focused(), &cancel);
  form.HandleKey(shiftTab);
  EXPECT_EQ(form.Focused(), &ok);
}

TEST_F(FormTest, EnterPressesTheDefaultAndEscTheCancelButtonWhereverTheFocusIs) {
  form.HandleKey(keys::kTab);
  form.HandleKey(keys::kEnter);
  form.HandleKey(keys::kTab);
  form.HandleKey(keys::kTab);  // Cancel has the focus: Enter still presses OK
  form.HandleKey(keys::kEnter);
  form.HandleKey(keys::kEsc);
  form.HandleKey(" ");  // Space presses the focused button
  EXPECT_EQ(pressed, (std::vector<std::string>{"OK", "OK", "Cancel", "Cancel"}));
}

TEST_F(FormTest, PressFocusesTheControlUnderItAndButtonsActOnARelease) {
  // The client area starts at row 6, column 12: the list's first item is row 9, column 13.
  form.HandlePress(9, 14);
  EXPECT_EQ(form.Focused(), &list);
  EXPECT_EQ(list.Selected(), 0);
  form.HandleRelease(9, 14);
  // OK's cells: rows 8 to 10, columns 32 to 39. A release elsewhere does not press it.
  form.HandlePress(9, 32);
  EXPECT_EQ(form.Focused(), &ok);
  form.HandleRelease(9, 45);
  EXPECT_TRUE(pressed.empty());
  form.HandlePress(10, 39);
  form.HandleRelease(10, 39);
  EXPECT_EQ(pressed, std::vector<std::string>{"OK"});
  // A press on no control (the label, the frame) leaves the focus.
  form.HandlePress(6, 13);
  form.HandlePress(5, 11);
  EXPECT_EQ(form.Focused(), &ok);
}

TEST_F(FormTest, RunDrawsTheWindowOverTheScreenAndGivesItBack) {
  DrawBackdrop();
  ShowCursor(false);
  const TextScreen::Page before = screen().GetPage(0);
  script().Checkpoint([](const TextScreen& s) {
    const int page = s.ShownPage();
    // The backdrop's letters either side of the frame stay.
    EXPECT_EQ(Text(s, page, 5, 10, 51), "Y╔════════════════ Try ═════════════════╗V");
    EXPECT_EQ(Text(s, page, 6, 11, 50), "║ Name:" + std::string(32, ' ') + "║");
    EXPECT_EQ(Colours(s, page, 6, 20, 39), Repeated("f1", 20));  // the text box's field
    EXPECT_EQ(Text(s, page, 14, 11, 50), "╚══════════════════════════════════════╝");
    EXPECT_EQ(Colours(s, page, 5, 28, 32), "f1f1f1f1f1");  // the title
    EXPECT_TRUE(s.CursorVisible());                        // in the focused text box
    EXPECT_EQ(s.CursorRowOf(page), 6);
    EXPECT_EQ(s.CursorColOf(page), 20);
  });
  script().Type("ab").Esc();
  RunOperation([&] { form.Run(); });
  EXPECT_EQ(pressed, std::vector<std::string>{"Cancel"});
  EXPECT_EQ(text.Text(), "ab");
  EXPECT_EQ(screen().GetPage(0), before);
  EXPECT_EQ(screen().ShownPage(), 0);
  EXPECT_FALSE(screen().CursorVisible());  // hidden again, as before the form
}

TEST_F(FormTest, ClickOnAButtonEndsTheRunAndTheReleaseStaysInside) {
  script().Click(12, 35).Type("z");
  RunOperation([&] { form.Run(); });
  EXPECT_EQ(pressed, std::vector<std::string>{"Cancel"});
  EXPECT_EQ(InKey(), "z");  // what was typed after the click is left for the screen beneath
}

}  // namespace
}  // namespace songbin::testing
