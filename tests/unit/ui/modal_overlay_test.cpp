// Modal screens nest: each gives back the screen it found, and the user sees the one beneath
// while the one on top waits.
#include "ui/modal_overlay.h"

#include <gtest/gtest.h>

#include "platform/basic.h"
#include "platform/machine.h"
#include "system/scripted/scripted_binding.h"

namespace songbin {
namespace {

TEST(ModalOverlay, NestedScreensSeeTheScreenBeneathAndGiveItBack) {
  ScriptedBinding binding;
  Machine machine(binding);
  InstallMachine(&machine);
  TextScreen& s = machine.screen;
  Locate(3, 3);
  Print("main");
  const TextScreen::Snapshot before = s.Save();
  {
    const ModalOverlay outer;
    CopyPage(0, 1);
    ScreenPages(1, 1);
    Locate(5, 5);
    Print("question");
    const std::string question = s.PageText(1);
    {
      const ModalOverlay inner;
      EXPECT_EQ(s.ShownPage(), 0);
      EXPECT_EQ(s.PageText(0), question) << "the inner screen starts from what the user sees";
      CopyPage(0, 1);
      ScreenPages(1, 1);
      Locate(6, 6);
      Print("message");
    }
    EXPECT_EQ(s.ShownPage(), 1);
    EXPECT_EQ(s.DrawnPage(), 1);
    EXPECT_EQ(s.PageText(1), question);
  }
  EXPECT_EQ(s.ShownPage(), 0);
  EXPECT_TRUE(s.GetPage(0) == before.pages[0]);
  EXPECT_TRUE(s.GetPage(1) == before.pages[1]);
  EXPECT_EQ(s.CursorRowOf(0), 3);
  EXPECT_EQ(s.CursorColOf(0), 7);
  InstallMachine(nullptr);
}

}  // namespace
}  // namespace songbin
