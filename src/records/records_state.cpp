#include "records/records_state.h"

namespace songbin {

std::int32_t CurrentRecordNumber = 0;
std::string PrinterDevice = "LPT1";

void ResetRecordsState() {
  CurrentRecordNumber = 0;
  PrinterDevice = "LPT1";
}

}  // namespace songbin
