// Placeholder until the real printer destinations land.
#include "platform/printer_sinks.h"
namespace songbin {
std::unique_ptr<PrinterSink> MakeSystemPrinter(const std::string&, const std::string&) { return nullptr; }
}  // namespace songbin
