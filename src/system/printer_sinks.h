#pragma once
// Real printer destinations. The device "LPT1" is reached through SONGBIN_PRINTER when it is
// set (a path, appended to, or "|command", each job piped to the command), else the system
// print spooler (lp, else lpr), else the file LPT1.PRN in the start-up directory.
#include <memory>
#include <string>

#include "platform/binding.h"

namespace songbin {

// How long a destination may take no text, or a command or spooler take to end after its input
// ended, before the job is a printer fault (Device fault) and the command is ended.
inline constexpr int kPrinterStallMs = 5000;

// `startDirectory` is where LPT1.PRN goes when nothing else is there.
std::unique_ptr<PrinterSink> MakeSystemPrinter(const std::string& device,
                                               const std::string& startDirectory,
                                               int stallMs = kPrinterStallMs);

}  // namespace songbin
