// The one modal loop: a view that closes by itself keeps its time under a view opened over it.
#include "ui/forms/view.h"

#include <gtest/gtest.h>

#include "support/flow_test.h"

namespace songbin::testing {
namespace {

// Closes on any key.
class KeyView : public View {
 protected:
  void UnusedKey(const std::string& /*key*/) override { Close(1); }
};

// Closes by itself after 4 s; its first key opens a KeyView over it.
class TimedView : public View {
 public:
  TimedView() { CloseAfter(4000, 7); }
  int inner = 0;

 protected:
  void UnusedKey(const std::string& /*key*/) override {
    KeyView over;
    inner = over.Run();
  }
};

class ViewTest : public FlowTest {};

TEST_F(ViewTest, AViewThatClosesByItselfKeepsItsTimeUnderAnotherOpenedOverIt) {
  script().Advance(1000).Key("a").Advance(500).Key("b");
  TimedView timed;
  int result = 0;
  RunOperation([&] { result = timed.Run(); });
  EXPECT_EQ(timed.inner, 1) << "the view over it closed on its key, not by a time";
  EXPECT_EQ(result, 7);
  EXPECT_EQ(script().MonotonicMs(), 4000);
  EXPECT_EQ(machine().input.WakeAt(), std::nullopt) << "no wake time is left behind";
}

}  // namespace
}  // namespace songbin::testing
