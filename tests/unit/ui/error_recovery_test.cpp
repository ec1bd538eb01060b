/*
 * Runs Recover against a small rule table on a scripted machine. A matching rule sounds its tones,
 * shows its message in a dialog and reports the error as handled; with no match nothing is heard
 * or drawn and the caller gets false. Input for the dialog has to be queued before Recover is
 * called.
 */
#include "ui/error_recovery.h"

#include <gtest/gtest.h>

#include "platform/machine.h"
#include "system/scripted/scripted_binding.h"
#include "ui/choice_dialog.h"

namespace songbin {
namespace {

class ErrorRecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override { InstallMachine(&machine_); }
  void TearDown() override { InstallMachine(nullptr); }

  ScriptedBinding binding_;
  // Declared after the binding because it is built from it; members are made in this order and
  // destroyed in reverse.
  Machine machine_{binding_};
};

// Order matters: 61 is in the first and the last rule, and the first must win. The optional last
// value is an extra tone before the usual one, so 61 gives 100 then 150 Hz and 27 only 150.
const RecoveryRule kRules[] = {
    {{61}, "Insufficient Drive Space", kYellow, 100},
    {kPrinterCodes, "Printer error, Please Check", kBrightWhite},
    {{62, 61}, "never reached for 61", kYellow},
};

TEST_F(ErrorRecoveryTest, FirstRuleHoldingTheCodeShowsItsMessageAfterItsTone) {
  struct Case {
    ErrorCode code;
    std::string message, colours;
    std::vector<int> tonesHz;
  } cases[] = {
      {61, "Insufficient Drive Space", "e4", {100, 150}},
      {27, "Printer error, Please Check", "f4", {150}},
  };
  for (const Case& c : cases) {
    binding_.tones.clear();
    std::string row, colours;
    // Queued ahead of Enter so that the row is copied while the dialog is still up.
    binding_.Checkpoint([&](const TextScreen& s) {
      row = s.RowText(s.ShownPage(), 11);
      // Two digits per cell, so offset 40 is the colour of column 21.
      colours = s.RowColours(s.ShownPage(), 11).substr(2 * 20, 2);
    });
    binding_.Enter();
    EXPECT_TRUE(Recover(SystemError(c.code, "test"), kRules));
    EXPECT_NE(row.find(c.message), std::string::npos) << c.code << ": " << row;
    EXPECT_EQ(colours, c.colours) << c.code;
    std::vector<int> hz;
    for (const auto& t : binding_.tones) hz.push_back(t.hz);
    EXPECT_EQ(hz, c.tonesHz) << c.code;
    EXPECT_EQ(binding_.tones.front().ticks, 1) << c.code;
    EXPECT_EQ(DialogAnswer, "Y");
  }
}

TEST_F(ErrorRecoveryTest, CodeNoRuleHoldsIsLeftToTheCaller) {
  const std::string before = machine_.screen.PageText(0);
  EXPECT_FALSE(Recover(SystemError(53, "test"), kRules));
  EXPECT_TRUE(binding_.tones.empty());
  EXPECT_EQ(machine_.screen.PageText(0), before);
}

TEST_F(ErrorRecoveryTest, RuleForAnyCodeWithoutMessageResumesAtOnce) {
  const RecoveryRule ignoreAll[] = {{{}, "", kYellow}};
  EXPECT_TRUE(Recover(SystemError(53, "test"), ignoreAll));
  EXPECT_TRUE(binding_.tones.empty());
  EXPECT_TRUE(binding_.ScriptEmpty());
}

}  // namespace
}  // namespace songbin
