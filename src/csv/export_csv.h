#pragma once
// songbin-csv export: every record of a data file that is not empty, in record order, as CSV in
// UTF-8.
#include <ostream>
#include <string>

#include "datafile/data_file.h"

namespace songbin::csv {

struct ExportOptions {
  std::string dataPath = kDefaultDataFile;
  std::string outPath;     // empty: standard output
  double waitSeconds = 0;  // how long to wait for an output file another program has
};

// The header row, then one row a record: its number and its six fields without trailing blanks.
std::string ExportText(const std::string& dataPath, const std::string& dataBytes);

// Writes the CSV to `out` or to options.outPath (replaced whole). Returns the exit status: 0, or
// 1 after a failure reported on `err`.
int ExportCsv(const ExportOptions& options, std::ostream& out, std::ostream& err);

// A field as CSV: quoted when it holds a comma, a double quote or a line end, quotes doubled.
void AppendCsvField(std::string& csv, std::string_view text);

}  // namespace songbin::csv
