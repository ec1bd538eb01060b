// The test binding's fault hook: the Nth call among the kinds a fault names, on the paths it
// names, fails; every call is counted by its kind.
#include "system/scripted/io_faults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace songbin {
namespace {

// One call as the code under test would announce it: its kind, and the path or device it is made
// on.
struct Call {
  IoCall kind;
  const char* path;
};

// The codes the calls met, in order (0: the call was made).
std::vector<ErrorCode> MakeCalls(IoFaults& faults, const std::vector<Call>& calls) {
  std::vector<ErrorCode> met;
  // Take both counts the call and decides its fate; it yields a code only when a fault fires, so 0
  // stands for a call that went through.
  for (const Call& c : calls) met.push_back(faults.Take(c.kind, c.path).value_or(0));
  return met;
}

TEST(IoFaults, TheNthCallOfTheNamedKindsOnTheNamedPathsFailsOnce) {
  // One sequence serves every case: an open, three reads, a delivery to the printer and a listing,
  // with the second read on another file.
  const std::vector<Call> calls = {{IoCall::kOpen, "/t/MUSIC1.DAT"},
                                   {IoCall::kRead, "/t/MUSIC1.DAT"},
                                   {IoCall::kDeliver, "LPT1"},
                                   {IoCall::kRead, "/t/ROCK.DAT"},
                                   {IoCall::kList, "/t"},
                                   {IoCall::kRead, "/t/MUSIC1.DAT"}};
  struct Case {
    const char* what;
    IoCalls kinds;
    int nth;
    const char* pathPart;
    std::vector<ErrorCode> met;
  };
  // The position of 57 shows which calls were counted. For reads of MUSIC1 the read of ROCK.DAT is
  // passed over, so the second match is the sixth call. No call is a write, so the last fault
  // never fires.
  const Case cases[] = {
      {"any call, the third", kAnyCall, 3, "", {0, 0, 57, 0, 0, 0}},
      {"reads, the second", IoCall::kRead, 2, "", {0, 0, 0, 57, 0, 0}},
      {"reads of one file, the second", IoCall::kRead, 2, "MUSIC1", {0, 0, 0, 0, 0, 57}},
      {"file calls skip the printer and listings", kFileCalls, 4, "", {0, 0, 0, 0, 0, 57}},
      {"printer calls", kPrinterCalls, 1, "", {0, 0, 57, 0, 0, 0}},
      {"listings", IoCall::kList, 1, "", {0, 0, 0, 0, 57, 0}},
      {"past the last call", IoCall::kWrite, 1, "", {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new hook for each case keeps counts and pending faults from carrying over.
    IoFaults faults;
    faults.Fail(c.kinds, 57, c.nth, c.pathPart);
    EXPECT_EQ(MakeCalls(faults, calls), c.met);
    // The totals are the same whichever fault was set, so a call that failed is counted too. The
    // four file calls are the open and the three reads.
    EXPECT_EQ(faults.Calls(kAnyCall), 6);
    EXPECT_EQ(faults.Calls(kFileCalls), 4);
    EXPECT_EQ(faults.Calls(IoCall::kRead), 3);
  }
}

TEST(IoFaults, FaultsCountFromWhenTheyAreSetAndWaitSideBySide) {
  IoFaults faults;
  // These two writes come before any fault is set and must not use up the counts of those set
  // below.
  EXPECT_EQ(MakeCalls(faults, {{IoCall::kWrite, "A"}, {IoCall::kWrite, "A"}}),
            (std::vector<ErrorCode>{0, 0}));
  EXPECT_FALSE(faults.failed);
  faults.Fail(IoCall::kWrite, 61, 2);
  faults.Fail(IoCall::kClose, 57);
  // Both write faults ask for the second write, but a call meets only one code: the first write
  // passes, the second gets 61, which was set earlier, and 25 falls to the third. The close fault
  // fires once, so the second close passes.
  faults.Fail(IoCall::kWrite, 25, 2);
  EXPECT_EQ(MakeCalls(faults, {{IoCall::kWrite, "A"},
                               {IoCall::kClose, "A"},
                               {IoCall::kWrite, "A"},
                               {IoCall::kWrite, "A"},
                               {IoCall::kClose, "A"}}),
            (std::vector<ErrorCode>{0, 57, 61, 25, 0}));
  ASSERT_TRUE(faults.failed);
  // The close failed first and a write last, so what is kept is the kind of the latest failure.
  EXPECT_EQ(*faults.failed, IoCall::kWrite);
  EXPECT_STREQ(IoCallName(*faults.failed), "write");
}

}  // namespace
}  // namespace songbin
