#include <gtest/gtest.h>

#include "platform/machine.h"
#include "storage/error.h"
#include "system/scripted/scripted_binding.h"

namespace songbin {
namespace {

class PrinterPortTest : public ::testing::Test {
 protected:
  ScriptedBinding binding_;
  Machine machine_{binding_};
  PrinterPort& port() { return machine_.printer; }
};

TEST_F(PrinterPortTest, TextIsHandedOnAtEveryFormFeedAndAtTheEndOfTheJob) {
  port().Name("LPT1");
  port().PrintLine("one");
  port().FormFeed();
  port().Print("two");
  port().NextZone();
  port().Print("x");
  EXPECT_EQ(binding_.deliveries, (std::vector<std::string>{"one\n\f"}));
  port().EndJob();
  EXPECT_EQ(binding_.deliveries,
            (std::vector<std::string>{"one\n\f", "two" + std::string(11, ' ') + "x"}));
  EXPECT_EQ(binding_.printerJobsFinished, 1);
  // Naming the device again ends the job still open.
  port().Name("LPT1");
  port().Print("three");
  port().Name("LPT1");
  EXPECT_EQ(binding_.deliveries.back(), "three");
  EXPECT_EQ(binding_.printerJobsFinished, 2);
}

// Text is code page 437: every byte of it, a control byte typed into a field included, arrives as
// the glyph the screen shows; only the port's own line ends and form feeds are control bytes.
TEST_F(PrinterPortTest, TextArrivesAsGlyphsAndOnlyLineEndsAndFormFeedsAreControls) {
  port().Name("LPT1");
  port().Print(std::string("Bj\x94rk \xe1\xfc\0x", 10));
  port().PrintLine("\x1b[2J\a\b\r\n\f\t\x7f");
  port().Print("ab");
  port().NextZone();
  port().Print("|");
  port().FormFeed();
  EXPECT_EQ(binding_.printed, "Björk ßⁿ x←[2J•◘♪◙♀○⌂\nab" + std::string(12, ' ') + "|\f");
}

TEST_F(PrinterPortTest, FailedHandOnAbandonsTheJob) {
  binding_.faults.Fail(IoCall::kDeliver, codes::kOutOfPaper);
  port().Name("LPT1");
  port().Print("lost");
  try {
    port().FormFeed();
    ADD_FAILURE() << "no failure";
  } catch (const SystemError& e) {
    EXPECT_EQ(e.code(), codes::kOutOfPaper);
  }
  port().EndJob();  // nothing left to hand on
  EXPECT_TRUE(binding_.printed.empty());
  EXPECT_EQ(binding_.printerJobsFinished, 0);
}

TEST_F(PrinterPortTest, DeviceWithoutADestinationIsUnavailable) {
  binding_.printerFactory = [](const std::string&) { return std::unique_ptr<PrinterSink>(); };
  port().Name("LPT1");
  port().Print("x");
  try {
    port().EndJob();
    ADD_FAILURE() << "no failure";
  } catch (const SystemError& e) {
    EXPECT_EQ(e.code(), codes::kDeviceUnavailable);
  }
}

}  // namespace
}  // namespace songbin
