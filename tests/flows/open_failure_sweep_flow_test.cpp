// Every failure of the file system while creating or loading a data file, at opening and at
// closing: the failures the recovery knows are reported and the program goes on, the others end
// it with the fatal report; the file's records are untouched either way.
#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "storage/error.h"
#include "support/flow_test.h"
#include "support/record_bytes.h"

namespace songbin::testing {
namespace {

enum class Operation { kCreate, kLoad };

class OpenFailureSweep
    : public FlowTest,
      public ::testing::WithParamInterface<std::tuple<Operation, IoCall, ErrorCode>> {};

// The message for a code the recovery reports; empty for one that ends the program.
std::string Reported(ErrorCode code) {
  switch (code) {
    case codes::kInputPastEnd:
      return "Error! File Corrupted";
    case codes::kBadFileName:
    case codes::kBadFileNameOrNumber:
    case codes::kFileNotFound:
    case codes::kPermissionDenied:
    case codes::kPathFileAccess:
    case codes::kPathNotFound:
      return "Error! Bad file mode/name";
    default:
      return {};
  }
}

TEST_P(OpenFailureSweep, KnownFailuresAreReportedOthersAreFatalAndNoRecordIsLost) {
  const auto [operation, op, code] = GetParam();
  const std::string records = RecordsBytes(3);
  WriteFile("ROCK.DAT", records);
  script().faults.Fail(op, code, 1, "ROCK");
  script().Type(operation == Operation::kCreate ? "5" : "4").Enter().Type("rock.dat").Enter();
  const std::string message = Reported(code);
  if (!message.empty()) {
    script().Checkpoint([message](const TextScreen& s) {
      EXPECT_NE(s.RowText(s.ShownPage(), 11).find(message), std::string::npos);
    });
    script().Enter().Type("8").Enter().Type("y");
  }
  const int status = RunProgram();
  EXPECT_EQ(status, message.empty() ? 1 : 0) << fatalReport();
  if (message.empty()) {
    EXPECT_NE(fatalReport().find(ErrorMessage(code)), std::string::npos);
  }
  EXPECT_EQ(ReadFile("ROCK.DAT"), records);
}

INSTANTIATE_TEST_SUITE_P(
    CreateAndLoad, OpenFailureSweep,
    ::testing::Combine(::testing::Values(Operation::kCreate, Operation::kLoad),
                       ::testing::Values(IoCall::kOpen, IoCall::kClose),
                       ::testing::Values(codes::kDeviceIoError, codes::kDiskFull,
                                         codes::kInputPastEnd, codes::kBadFileName,
                                         codes::kPermissionDenied, codes::kPathNotFound,
                                         codes::kDiskNotReady)));

}  // namespace
}  // namespace songbin::testing
