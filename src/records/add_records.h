#pragma once
namespace songbin {
// Asks for new items one at a time and stores each in the first free slot of the data file.
void AddRecords();
}  // namespace songbin
