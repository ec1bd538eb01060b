#pragma once
// Error recoveries. An operation that owns one wraps the part of it that a failure abandons in a
// try, and resumes after it:
//
//   try {
//     ... the steps a failure abandons ...
//   } catch (const SystemError& e) {
//     if (!Recover(e, kRules)) throw;  // a code the table does not handle: the fatal report
//   }
//   ... the resume point ...
//
// Recover runs in the handler, outside the try, so a second failure while its message shows is
// not caught again: it goes on to the fatal report.
#include <span>
#include <string>
#include <vector>

#include "platform/colours.h"
#include "storage/error.h"

namespace songbin {

struct RecoveryRule {
  std::vector<ErrorCode> codes;   // empty: any code
  std::string message;            // empty: no message, resume at once
  PcColour textColour = kYellow;  // on red
  int toneHz = 0;                 // a tone of one clock tick before the message, when non-zero
};

// The printer group, as a rule's codes.
inline const std::vector<ErrorCode> kPrinterCodes(codes::kPrinterGroup.begin(),
                                                  codes::kPrinterGroup.end());

// Applies the first rule whose codes hold the failure's code: hides the mouse pointer, sounds
// the rule's tone, shows its message (line 2 of an OK dialog on rows 10 to 14, the rule's text
// colour on red, black shadow), with "Kept in PATH" on line 3 where the failure kept typed work
// from being stored and it went to PATH instead, and returns true. Returns false when no rule holds
// the code.
bool Recover(const SystemError& failure, std::span<const RecoveryRule> rules);

}  // namespace songbin
