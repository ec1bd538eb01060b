// The fatal report: the terminal is given back first, then one line on the error stream.
#include "shell/fatal_report.h"

#include <gtest/gtest.h>

#include <sstream>

#include "system/scripted/scripted_binding.h"

namespace songbin {
namespace {

// Records what the error stream held when the terminal was given back.
class RestoringBinding : public ScriptedBinding {
 public:
  explicit RestoringBinding(const std::ostringstream& err) : err_(err) {}
  void Restore() override {
    ++restores;
    atRestore = err_.str();
  }
  int restores = 0;
  std::string atRestore;

 private:
  const std::ostringstream& err_;
};

TEST(FatalReportTest, CodeMessageAndWhatWasBeingDone) {
  struct Case {
    ErrorCode code;
    const char* where;
    const char* expected;
  };
  const Case cases[] = {
      {61, "writing record 3 of MUSIC1.DAT",
       "songbin: Disk full (error 61) while writing record 3 of MUSIC1.DAT\n"},
      {27, "printing to LPT1", "songbin: Out of paper (error 27) while printing to LPT1\n"},
      {53, "", "songbin: File not found (error 53)\n"},
      // A file name with control characters in it cannot drive the terminal.
      {76, "opening A\x1b]0;x\x07\nB.DAT",
       "songbin: Path not found (error 76) while opening A?]0;x??B.DAT\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream err;
    RestoringBinding binding(err);
    EXPECT_EQ(FatalErrorReport(binding, err, SystemError(c.code, c.where)), 1);
    EXPECT_EQ(err.str(), c.expected);
    EXPECT_EQ(binding.restores, 1);
    EXPECT_EQ(binding.atRestore, "") << "the terminal is given back before the report";
  }
}

TEST(FatalReportTest, FailureWithoutACode) {
  std::ostringstream err;
  RestoringBinding binding(err);
  EXPECT_EQ(FatalErrorReport(binding, err, "bad state"), 1);
  EXPECT_EQ(err.str(), "songbin: internal error: bad state\n");
  EXPECT_EQ(binding.restores, 1);
}

}  // namespace
}  // namespace songbin
