#pragma once
// Error recoveries. An operation that owns one wraps the part it abandons in a try; on a
// SystemError it calls Recover with its table, which shows the message for the code (tone first
// where the table says so) and returns true, or returns false for a code the table does not
// handle (the caller then rethrows, and the failure goes to the fatal report). A failure while
// the message shows is not caught again.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/error.h"

namespace songbin {

struct RecoveryRule {
  std::vector<ErrorCode> codes;  // empty: any code
  std::string message;                     // empty: no message, resume at once
  int textColour = 14;
  int toneHz = 0;  // a tone of one clock tick before the message, when non-zero
};

// The printer group: 25, 27, 57, 68.
inline const std::vector<ErrorCode> kPrinterCodes = {25, 27, 57, 68};

bool Recover(const SystemError& failure, std::span<const RecoveryRule> rules);

}  // namespace songbin
