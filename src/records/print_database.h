#pragma once
namespace songbin {
// Prints every record that is not empty as a paged report with a count and a value total.
void PrintDatabase();
// Prints the six fields of RecordBuffer (the F10 handler).
void PrintCurrentRecord();
}  // namespace songbin
