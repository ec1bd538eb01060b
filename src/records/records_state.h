#pragma once
#include <cstdint>
#include <string>

namespace songbin {

// The record last read by the search; removal and edit saving write under it.
extern std::int32_t CurrentRecordNumber;
// The printer device named at the start of each print job.
extern std::string PrinterDevice;

void ResetRecordsState();

}  // namespace songbin
