// Placeholder until adding lands.
#include "records/add_records.h"
namespace songbin {
void AddRecords() {}
}  // namespace songbin
