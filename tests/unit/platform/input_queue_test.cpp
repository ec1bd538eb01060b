// How keys, mouse events and the F10 trap share the one input queue.
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "system/scripted/scripted_binding.h"

namespace songbin {
namespace {

class InputQueueTest : public ::testing::Test {
 protected:
  InputQueueTest() { InstallMachine(&machine); }
  // This body runs before the members are destroyed, so the installed pointer is cleared while the
  // machine still exists.
  ~InputQueueTest() override { InstallMachine(nullptr); }
  ScriptedBinding binding;
  // Members are built in the order they are declared, so the binding must stand above the machine
  // constructed from it.
  Machine machine{binding};
};

TEST_F(InputQueueTest, KeyFetchedWhilePollingTheMouseStillReachesTheKeyboard) {
  binding.Type("ab");
  EXPECT_EQ(machine.pointer.Poll().buttons, 0u);  // fetches "a": not a mouse event
  EXPECT_EQ(machine.keyboard.InKey(), "a");
  EXPECT_EQ(machine.keyboard.InKey(), "b");
}

TEST_F(InputQueueTest, PressAndReleaseArrivingTogetherAreSeenOneAfterTheOther) {
  binding.Click(5, 7);
  PointerState first = machine.pointer.Poll();
  EXPECT_EQ(first.buttons, 1u);
  EXPECT_EQ(first.row, 5);
  EXPECT_EQ(first.col, 7);
  EXPECT_EQ(machine.pointer.Poll().buttons, 0u);
}

TEST_F(InputQueueTest, MousePollSkipsTypedAheadKeysAndLeavesThem) {
  binding.Key("x").MousePress(3, 3).MouseRelease(3, 3);
  // Three fetches bring the key, the press and the release into the queue before the first poll,
  // so the poll has to look past the waiting "x" to find the press.
  machine.input.FetchOne(0);
  machine.input.FetchOne(0);
  machine.input.FetchOne(0);
  EXPECT_EQ(machine.pointer.Poll().buttons, 1u);
  EXPECT_EQ(machine.pointer.Poll().buttons, 0u);
  EXPECT_EQ(machine.keyboard.InKey(), "x");
}

TEST_F(InputQueueTest, F10RunsTheTrapAtAServicePointWithoutEatingOtherKeysOrReentering) {
  int runs = 0;
  // The handler reads a key itself, so the second F10 must come back from WaitKey instead of
  // starting the trap again. Re-entry would raise the run count above 1.
  machine.keyboard.SetF10Handler([&] {
    ++runs;
    // F10 pressed again while the handler runs is an ordinary key here.
    EXPECT_EQ(machine.keyboard.WaitKey(), keys::Extended(keys::kScanF10));
  });
  machine.keyboard.EnableF10Trap();
  binding.Key("q").Extended(keys::kScanF10).Extended(keys::kScanF10).Key("r");
  machine.keyboard.ServicePoint();  // takes "q": typed ahead, left for the program
  EXPECT_EQ(machine.keyboard.InKey(), "q");
  machine.keyboard.ServicePoint();  // takes F10: the trap runs and reads the second F10
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(machine.keyboard.InKey(), "r");
}

TEST_F(InputQueueTest, F10IsAnOrdinaryKeyUntilTheTrapIsOn) {
  int runs = 0;
  machine.keyboard.SetF10Handler([&] { ++runs; });
  // The first F10 is read with the trap off and comes back as a key. The second is taken inside
  // the next WaitKey, which runs the trap and goes on waiting until "z".
  binding.Extended(keys::kScanF10).Extended(keys::kScanF10).Key("z");
  EXPECT_EQ(machine.keyboard.WaitKey(), keys::Extended(keys::kScanF10));
  machine.keyboard.EnableF10Trap();
  EXPECT_EQ(machine.keyboard.WaitKey(), "z");
  EXPECT_EQ(runs, 1);
}

TEST_F(InputQueueTest, LineInputEchoesHandlesBackspaceAndEndsTheLine) {
  machine.screen.Locate(9, 17);
  binding.Type("Abx").Key(keys::kBackspace).Type("c").Enter();
  EXPECT_EQ(machine.keyboard.LineInput(), "Abc");
  // Offset 16 in the row text is column 17, where the input began. The "c" has replaced the erased
  // "x", and the cell after it is blank.
  EXPECT_EQ(machine.screen.RowText(0, 9).substr(16, 4), "Abc ");
  EXPECT_EQ(machine.screen.CursorRow(), 10);
  EXPECT_EQ(machine.screen.CursorCol(), 1);
}

TEST_F(InputQueueTest, AReadThatWouldSleepWakesAtTheWakeTimeAndAKeyComesFirst) {
  machine.input.SetWakeAt(4000);
  // The scripted clock stands at 1000 when the key arrives, well before the wake time of 4000, so
  // the first loop must end with the key and not with the time.
  binding.Advance(1000).Key("k");
  std::string key;
  while (key.empty() && binding.MonotonicMs() < 4000) key = machine.keyboard.InKey();
  EXPECT_EQ(key, "k");
  EXPECT_EQ(binding.MonotonicMs(), 1000);
  while (binding.MonotonicMs() < 4000) EXPECT_EQ(machine.keyboard.InKey(), "");
  EXPECT_EQ(binding.MonotonicMs(), 4000) << "the sleep ends at the wake time, not later";
  machine.input.SetWakeAt(std::nullopt);
}

}  // namespace
}  // namespace songbin
