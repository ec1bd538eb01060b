#pragma once
// Work the program kept beside a data file (a CSV file), as songbin-csv import brings it back.
#include <filesystem>
#include <string>

namespace songbin::testing {

// The records an import of `csv` adds to an empty data file, as raw bytes; the CSV file is
// removed after. A failed import fails the test.
std::string ImportedRecords(const std::filesystem::path& csv);

}  // namespace songbin::testing
