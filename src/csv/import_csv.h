#pragma once
// songbin-csv import: the rows of a CSV file added to a data file, into free slots first and then
// at the end, as the program adds records; all or nothing.
#include <optional>
#include <ostream>
#include <string>

#include "csv/columns.h"

namespace songbin::csv {

struct ImportOptions {
  std::string csvPath;
  std::string dataPath = "MUSIC1.DAT";
  std::optional<ColumnMap> columns;  // for a file without a header row
  bool dryRun = false;
  bool skipBad = false;
  double waitSeconds = 0;  // how long to wait for the data file while another program has it
};

// Reports every changed field and every bad row as "FILE:LINE: what" on `err`, then the summary.
// Returns the exit status: 0 when the rows are in (or would be, on a dry run), 1 when nothing was
// written because of a bad row, a full data file or a failure.
int ImportCsv(const ImportOptions& options, std::ostream& err);

}  // namespace songbin::csv
