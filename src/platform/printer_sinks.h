#pragma once
// Real printer destinations. The device "LPT1" is reached through SONGBIN_PRINTER when it is
// set (a path, appended to, or "|command", each job piped to the command), else the system
// print spooler (lp, else lpr), else the file LPT1.PRN in the start-up directory.
#include <memory>
#include <string>

#include "platform/binding.h"

namespace songbin {

// `startDirectory` is where LPT1.PRN goes when nothing else is there.
std::unique_ptr<PrinterSink> MakeSystemPrinter(const std::string& device,
                                               const std::string& startDirectory);

}  // namespace songbin
