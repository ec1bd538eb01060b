// Placeholder until printing lands.
#include "records/print_database.h"
namespace songbin {
void PrintDatabase() {}
void PrintCurrentRecord() {}
}  // namespace songbin
